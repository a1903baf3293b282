// Finds the font file for a face name through fontconfig. Windows' fixed-pitch faces, which a Linux
// desktop rarely has, fall back to the desktop's monospace face, which then stands in at the size
// the missing face would have had.

#ifndef KESTRUNE_WIN32_FONTLOCATOR_H
#define KESTRUNE_WIN32_FONTLOCATOR_H

#include <string>

namespace win32
{

struct FontFile
{
    std::string path; // empty when nothing was found
    int index = 0;

    // For a stand-in: the missing face's cell (ascent and descent) and ascent, in ems; else 0.
    double cellPerEm = 0.0;
    double ascentPerEm = 0.0;
};

class FontLocator
{
public:
    static FontFile find(const char* faceName);
};

} // namespace win32

#endif
