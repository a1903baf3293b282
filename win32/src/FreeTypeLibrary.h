// The FreeType library instance the fonts share: made for the first font, freed with the last.

#ifndef KESTRUNE_WIN32_FREETYPELIBRARY_H
#define KESTRUNE_WIN32_FREETYPELIBRARY_H

#include <ft2build.h>
#include FT_FREETYPE_H

namespace win32
{

class FreeTypeLibrary
{
public:
    // The library, or null when FreeType cannot start; every successful acquire needs a release.
    static FT_Library acquire();
    static void release();
};

} // namespace win32

#endif
