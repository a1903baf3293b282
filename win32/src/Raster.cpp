/*
 * Implements the pixel block: conversion between COLORREF, which has red in its low byte, and the
 * 0x00RRGGBB pixel layout, plus the clipped fill, copy and per-pixel blend that drawing needs.
 * Every operation cuts its work to the raster, so callers may pass coordinates that lie partly or
 * wholly outside it. Pixels sit in one vector, row after row, at index y * width + x.
 */
#include "Raster.h"

#include <algorithm>

namespace win32
{

std::uint32_t pixelFromColorref(COLORREF colour)
{
    const std::uint32_t red = colour & 0xFF;
    const std::uint32_t green = (colour >> 8) & 0xFF;
    const std::uint32_t blue = (colour >> 16) & 0xFF;
    // For example, COLORREF 0x00336699 (blue 0x33, green 0x66, red 0x99) becomes pixel 0x00996633.
    return (red << 16) | (green << 8) | blue;
}

COLORREF colorrefFromPixel(std::uint32_t pixel)
{
    const COLORREF red = (pixel >> 16) & 0xFF;
    const COLORREF green = (pixel >> 8) & 0xFF;
    const COLORREF blue = pixel & 0xFF;
    return red | (green << 8) | (blue << 16);
}

// Negative sizes become 0, giving an empty raster that every operation leaves alone; all pixels
// start as 0, black.
Raster::Raster(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height), 0)
{
}

bool Raster::contains(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

std::uint32_t Raster::getPixel(int x, int y) const
{
    // Reads outside the raster answer 0.
    return contains(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
}

void Raster::fill(const RECT& rect, std::uint32_t pixel)
{
    const int left = std::max<int>(rect.left, 0);
    const int top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, width);
    const int bottom = std::min<int>(rect.bottom, height);
    // When the rectangle lies beyond the right edge, std::max(left, right) keeps each row's range
    // empty instead of reversed; rows outside the raster never enter the loop.
    for (int y = top; y < bottom; ++y)
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + left,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + std::max(left, right), pixel);
}

void Raster::copy(int x, int y, int copyWidth, int copyHeight, const Raster& source, int sourceX, int sourceY)
{
    // Cut the copy to the part that lies inside both rasters.
    const int skipLeft = std::max({ 0, -x, -sourceX });
    const int skipTop = std::max({ 0, -y, -sourceY });
    // For example, a raster 10 wide, x = 8, copyWidth 5 and a source 20 wide at sourceX 0 give
    // min(5, 2, 20) - 0 = 2 columns.
    const int columns = std::min({ copyWidth, width - x, source.width - sourceX }) - skipLeft;
    const int rows = std::min({ copyHeight, height - y, source.height - sourceY }) - skipTop;
    if (columns <= 0 || rows <= 0)
        return;

    for (int row = skipTop; row < skipTop + rows; ++row)
    {
        const std::uint32_t* from = source.pixels.data()
                                    + static_cast<std::ptrdiff_t>(sourceY + row) * source.width + sourceX + skipLeft;
        std::uint32_t* to = pixels.data() + static_cast<std::ptrdiff_t>(y + row) * width + x + skipLeft;
        std::copy(from, from + columns, to);
    }
}

void Raster::blend(int x, int y, std::uint32_t pixel, unsigned coverage)
{
    if (!contains(x, y) || coverage == 0)
        return;

    std::uint32_t& target = pixels[static_cast<std::size_t>(y) * width + x];
    // Coverage above 255 counts as full coverage.
    const unsigned weight = std::min(coverage, 255u);
    std::uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const unsigned from = (target >> shift) & 0xFF;
        const unsigned to = (pixel >> shift) & 0xFF;
        // Each channel is mixed linearly with rounding: from 0 towards 255 at weight 128 gives (0
        // + 32640 + 127) / 255 = 128. The top byte of the result stays 0.
        mixed |= ((from * (255 - weight) + to * weight + 127) / 255) << shift;
    }
    target = mixed;
}

} // namespace win32
