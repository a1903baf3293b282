#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vsthost
{

// A captured picture: width x height pixels, each 0xRRGGBB, rows top to bottom.
class RgbImage
{
public:
    RgbImage() = default;
    RgbImage (int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return w <= 0 || h <= 0; }

    // Every pixel the colour of the first: so shows a window that nothing has painted yet.
    bool oneColour() const;

    std::uint32_t pixel (int x, int y) const;
    void setPixel (int x, int y, std::uint32_t rgb);

    // The same size and every pixel the same.
    bool operator== (const RgbImage& other) const { return w == other.w && h == other.h && pixels == other.pixels; }

    // Writes an 8-bit RGB PNG; false when the file cannot be written.
    bool savePng (const std::string& path) const;

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

}
