/*
 * Turns embedded BMP bytes into Bitmap objects and handles back into Bitmaps. decode checks the
 * header, lets stb_image expand the pixels to four channels, and repacks each pixel into the
 * raster's 0x00RRGGBB form. fromBitmapHandle answers a Bitmap only when the handle's object is
 * one.
 */
#include "Bitmap.h"

#include <stb_image.h>

#include <climits>

namespace win32
{

Bitmap::Bitmap(int width, int height, bool stock) : GdiObject(Kind::bitmap, stock), raster(width, height)
{
}

std::unique_ptr<Bitmap> Bitmap::decode(const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t headerSize = 54;
    // Input shorter than a 54-byte header or not starting with "BM" is refused. The INT_MAX cap
    // keeps the cast to int below from overflowing, since stb_image takes an int length.
    if (bytes == nullptr || size < headerSize || size > static_cast<std::size_t>(INT_MAX) || bytes[0] != 'B'
        || bytes[1] != 'M')
        return nullptr;

    int width = 0;
    int height = 0;
    int channels = 0;
    constexpr int rgba = 4;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, rgba);
    if (decoded == nullptr)
        return nullptr;

    auto bitmap = std::make_unique<Bitmap>(width, height);
    std::uint32_t* pixel = bitmap->raster.getPixels();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i)
    {
        const stbi_uc* source = decoded + i * rgba;
        // Alpha in source[3] is dropped; for example, bytes 0x12, 0x34, 0x56, 0xFF become
        // 0x00123456.
        pixel[i] = (std::uint32_t(source[0]) << 16) | (std::uint32_t(source[1]) << 8) | source[2];
    }
    stbi_image_free(decoded);
    return bitmap;
}

Bitmap* Bitmap::fromBitmapHandle(HBITMAP handle)
{
    GdiObject* object = fromHandle(handle);
    // The kind check keeps a font or brush handle from being taken for a bitmap.
    return object != nullptr && object->getKind() == Kind::bitmap ? static_cast<Bitmap*>(object) : nullptr;
}

} // namespace win32
