/*
 * Stores pixels row-major in a flat vector of 0xRRGGBB values. savePng writes them as an 8-bit RGB
 * PNG through libpng, unpacking each row into three bytes per pixel in one reused buffer.
 */
#include "RgbImage.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vsthost
{

RgbImage::RgbImage (int width, int height)
    : w (width), h (height), pixels ((std::size_t) width * (std::size_t) height, 0u)
{
}

std::uint32_t RgbImage::pixel (int x, int y) const
{
    // Uses a row-major index: pixel (2, 1) of a 10-wide image is element 12. Coordinates are not
    // checked.
    return pixels[(std::size_t) y * (std::size_t) w + (std::size_t) x];
}

bool RgbImage::oneColour() const
{
    // For an empty image all_of returns true without calling front, so an empty image counts as
    // one colour.
    return std::all_of (pixels.begin(), pixels.end(), [this] (std::uint32_t p) { return p == pixels.front(); });
}

void RgbImage::setPixel (int x, int y, std::uint32_t rgb)
{
    // The top byte is masked off, so images compare by colour alone.
    pixels[(std::size_t) y * (std::size_t) w + (std::size_t) x] = rgb & 0xffffffu;
}

bool RgbImage::savePng (const std::string& path) const
{
    if (empty())
        return false;

    // The deleter closes the file on every return, including libpng's error path.
    std::unique_ptr<FILE, int (*) (FILE*)> file (std::fopen (path.c_str(), "wb"), &std::fclose);

    if (file == nullptr)
        return false;

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only if the write struct was, so one null check covers both
    // failures.
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;

    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }

    std::vector<png_byte> row ((std::size_t) w * 3);

    // libpng reports write errors by jumping back here, where both structures are freed and false
    // is returned.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, file.get());
    png_set_IHDR (png, info, (png_uint_32) w, (png_uint_32) h, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto rgb = pixel (x, y);
            // For example, 0x336699 becomes the bytes 0x33, 0x66 and 0x99.
            row[(std::size_t) x * 3 + 0] = (png_byte) (rgb >> 16);
            row[(std::size_t) x * 3 + 1] = (png_byte) (rgb >> 8);
            row[(std::size_t) x * 3 + 2] = (png_byte) rgb;
        }

        png_write_row (png, row.data());
    }

    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}

}
