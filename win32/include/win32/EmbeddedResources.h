// Bitmap resources built into the library: the build embeds BMP files (see
// win32_add_bitmap_resources in cmake/Win32Resources.cmake), which register themselves here when
// the library is loaded, and LoadBitmapA finds them by number.

#ifndef KESTRUNE_WIN32_EMBEDDEDRESOURCES_H
#define KESTRUNE_WIN32_EMBEDDEDRESOURCES_H

#include <win32/Win32.h>

#include <cstddef>

namespace win32
{

struct EmbeddedResource
{
    WORD id;
    const unsigned char* bytes;
    std::size_t size;
};

// Makes the BMP files known under their numbers; a number given twice keeps its first file.
void registerBitmapResources(const EmbeddedResource* resources, std::size_t count);

// The BMP file registered under the number, or null.
const EmbeddedResource* findBitmapResource(WORD id);

} // namespace win32

#endif
