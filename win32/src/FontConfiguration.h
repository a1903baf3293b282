// The fontconfig configuration fonts are looked up in: one of our own, never the process's default
// one, which belongs to the host (and which a library unloaded without tearing it down would leave
// behind). Made when a font is first looked up, freed when the last window closes.

#ifndef KESTRUNE_WIN32_FONTCONFIGURATION_H
#define KESTRUNE_WIN32_FONTCONFIGURATION_H

#include <fontconfig/fontconfig.h>

namespace win32
{

class FontConfiguration
{
public:
    // The configuration with the system's fonts, made at the first call after a release; null
    // when fontconfig cannot load one.
    static FcConfig* get();
    static void release();
};

} // namespace win32

#endif
