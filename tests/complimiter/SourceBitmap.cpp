/*
 * Loads an image file through stb_image into packed 0xRRGGBB pixels and cuts row-by-row rectangles
 * from it or from a captured RgbImage, so both can be compared as plain vectors.
 */
#include "SourceBitmap.h"

#include <stb_image.h>

SourceBitmap::SourceBitmap(const char* path)
{
    int channels = 0;
    // Requesting 3 channels gives RGB bytes whatever the file stores; a failed load leaves 0 by 0
    // with no pixels.
    stbi_uc* decoded = stbi_load(path, &w, &h, &channels, 3);
    if (decoded == nullptr)
    {
        w = h = 0;
        return;
    }
    for (int i = 0; i < w * h; ++i)
        pixels.push_back((std::uint32_t(decoded[3 * i]) << 16) | (std::uint32_t(decoded[3 * i + 1]) << 8)
                         | decoded[3 * i + 2]);
    stbi_image_free(decoded);
}

std::vector<std::uint32_t> SourceBitmap::area(int left, int top, int width, int height) const
{
    std::vector<std::uint32_t> shown;
    // The area must lie inside the bitmap; rows are read top to bottom, each left to right.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            shown.push_back(pixels[static_cast<std::size_t>(y) * w + x]);
    return shown;
}

std::vector<std::uint32_t> area(const vsthost::RgbImage& image, int left, int top, int width, int height)
{
    std::vector<std::uint32_t> shown;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            shown.push_back(image.pixel(x, y));
    return shown;
}

std::vector<std::uint32_t> knobFrame(const SourceBitmap& strip, int k)
{
    // Frames sit side by side, 55 pixels apart: frame 2 starts at x = 110.
    return strip.area(55 * k, 0, 55, 54);
}

std::vector<std::uint32_t> attackKnob(const vsthost::RgbImage& image)
{
    return area(image, 14, 56, 55, 54);
}
