// A GDI bitmap: a raster of its own size.

#ifndef KESTRUNE_WIN32_BITMAP_H
#define KESTRUNE_WIN32_BITMAP_H

#include "GdiObject.h"
#include "Raster.h"

#include <cstddef>
#include <memory>

namespace win32
{

class Bitmap final : public GdiObject
{
public:
    Bitmap(int width, int height, bool stock = false);

    // Decodes a BMP file held in memory; null when it is not one.
    static std::unique_ptr<Bitmap> decode(const unsigned char* bytes, std::size_t size);

    Raster& getRaster() { return raster; }

    HBITMAP toBitmapHandle() { return static_cast<HBITMAP>(toHandle()); }
    static Bitmap* fromBitmapHandle(HBITMAP handle);

private:
    Raster raster;
};

} // namespace win32

#endif
