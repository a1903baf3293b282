// The library's entry routines: the exported `main` that hosts call to create the effect, and the
// load-time hook that records the module handle.

#include "CompLimEffect.h"
#include "ModuleInstance.h"

#include <dlfcn.h>

#include <new>

// A C++ function cannot be called `main` in a library, so the entry gets that name as its symbol.
extern "C" __attribute__((visibility("default"))) AEffect* lumaverdMain(audioMasterCallback audioMaster)
    __asm__("main");

AEffect* lumaverdMain(audioMasterCallback audioMaster)
{
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;

    CompLimEffect* const effect = new (std::nothrow) CompLimEffect(audioMaster);
    if (effect == nullptr)
        return nullptr;
    return effect->getAeffect();
}

namespace
{
    // Runs when the library is loaded: the module handle is the library's load address.
    __attribute__((constructor)) void recordModuleInstance()
    {
        Dl_info info{};
        if (dladdr(&moduleInstance, &info) != 0)
            moduleInstance = static_cast<HINSTANCE>(info.dli_fbase);
    }
}
