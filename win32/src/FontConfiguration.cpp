#include "FontConfiguration.h"

namespace win32
{

namespace
{
FcConfig* configuration = nullptr;
} // namespace

FcConfig* FontConfiguration::get()
{
    if (configuration == nullptr)
        configuration = FcInitLoadConfigAndFonts();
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
