/*
 * Test hooks that read the emulation's internal state: pixel snapshots of windows and bitmaps, the
 * current cursor and capture, class registration and native window ids, plus a way to swap in a
 * shell launcher. Snapshots are copies made at the time of the call, so later drawing does not
 * change them.
 */
#include <win32/Win32Testing.h>

#include "Bitmap.h"
#include "Pointer.h"
#include "ShellLauncher.h"
#include "WindowClassTable.h"
#include "WindowList.h"

namespace win32
{

namespace
{
Image imageOf(const Raster& raster)
{
    Image image;
    image.width = raster.getWidth();
    image.height = raster.getHeight();
    // Copies exactly width times height pixels, the whole raster.
    image.pixels.assign(raster.getPixels(), raster.getPixels() + static_cast<std::size_t>(image.width) * image.height);
    return image;
}
} // namespace

void setShellLauncher(Launcher launcher)
{
    ShellLauncher::setLauncher(launcher);
}

COLORREF Image::colourAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    return colorrefFromPixel(pixels[static_cast<std::size_t>(y) * width + x]);
}

Image windowImage(HWND handle)
{
    Window* window = WindowList::find(handle);
    // An unknown handle answers an empty Image.
    return window != nullptr ? imageOf(window->getRaster()) : Image {};
}

Image bitmapImage(HBITMAP handle)
{
    Bitmap* bitmap = Bitmap::fromBitmapHandle(handle);
    return bitmap != nullptr ? imageOf(bitmap->getRaster()) : Image {};
}

HCURSOR currentCursor()
{
    return Pointer::getCursor();
}

HWND captureWindow()
{
    return Pointer::getCapture();
}

bool isClassRegistered(LPCSTR className)
{
    return WindowClassTable::find(className) != nullptr;
}

unsigned long nativeWindowOf(HWND handle)
{
    const Window* window = WindowList::find(handle);
    // Answers 0 both for unknown windows and for windows whose X window is gone.
    return window != nullptr ? window->getNativeWindow() : 0;
}

} // namespace win32
