#pragma once

#include <RgbImage.h>

#include <cstdint>
#include <vector>

// One of the editor's bitmaps as it is stored in the source tree, for comparing what the built
// plug-in shows in the test host's window with what it draws from.
class SourceBitmap
{
public:
    explicit SourceBitmap(const char* path);

    int width() const { return w; }
    int height() const { return h; }

    // The pixels of an area, 0xRRGGBB, rows top to bottom.
    std::vector<std::uint32_t> area(int left, int top, int width, int height) const;

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

// The same area of a captured picture.
std::vector<std::uint32_t> area(const vsthost::RgbImage& image, int left, int top, int width, int height);

// Frame k of the knob film strip as the editor shows it: 55 by 54 pixels.
std::vector<std::uint32_t> knobFrame(const SourceBitmap& strip, int k);

// Where a captured editor shows the Attack knob.
std::vector<std::uint32_t> attackKnob(const vsthost::RgbImage& image);
