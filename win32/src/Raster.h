// A block of 32-bit pixels, 0x00RRGGBB, rows top to bottom: the memory behind bitmaps and windows,
// in the layout an X11 TrueColor image of depth 24 uses, so a window goes out in one transfer.

#ifndef KESTRUNE_WIN32_RASTER_H
#define KESTRUNE_WIN32_RASTER_H

#include <win32/Win32.h>

#include <cstdint>
#include <vector>

namespace win32
{

std::uint32_t pixelFromColorref(COLORREF colour);
COLORREF colorrefFromPixel(std::uint32_t pixel);

class Raster
{
public:
    Raster(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    std::uint32_t* getPixels() { return pixels.data(); }
    const std::uint32_t* getPixels() const { return pixels.data(); }

    bool contains(int x, int y) const;
    std::uint32_t getPixel(int x, int y) const;

    // Fills the rectangle (right and bottom edges excluded), cut to the raster.
    void fill(const RECT& rect, std::uint32_t pixel);

    // Copies width by height pixels from (sourceX, sourceY) of the source to (x, y), leaving out
    // whatever lies outside either raster.
    void copy(int x, int y, int copyWidth, int copyHeight, const Raster& source, int sourceX, int sourceY);

    // Mixes the pixel at (x, y) towards the colour by coverage 0..255; outside the raster nothing.
    void blend(int x, int y, std::uint32_t pixel, unsigned coverage);

private:
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

} // namespace win32

#endif
