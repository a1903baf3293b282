#include "FontConfiguration.h"

#include <dlfcn.h>

namespace win32
{

namespace
{
FcConfig* configuration = nullptr;

// fontconfig keeps a few strings of its own for the rest of the process once it is used; only
// FcFini frees them, and that would pull the library out from under a host that uses fontconfig
// too. Unloaded together with this library, it would leave them behind at every load, so it stays
// loaded once this library has used it, and makes them once.
void keepFontconfigLoaded()
{
    static bool kept = false;
    if (kept)
        return;
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&FcInitLoadConfigAndFonts), &library) != 0 && library.dli_fname != nullptr)
        kept = dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
} // namespace

FcConfig* FontConfiguration::get()
{
    if (configuration == nullptr)
    {
        keepFontconfigLoaded();
        configuration = FcInitLoadConfigAndFonts();
    }
    return configuration;
}

void FontConfiguration::release()
{
    if (configuration != nullptr)
    {
        FcConfigDestroy(configuration);
        configuration = nullptr;
    }
}

} // namespace win32
