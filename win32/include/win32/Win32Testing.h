// What tests of code on this Win32 layer look at and put in place: the pixels a window or bitmap
// holds, the cursor, the capture, the registered classes, the X11 window behind a window, and the
// launcher ShellExecuteA uses.

#ifndef KESTRUNE_WIN32_WIN32TESTING_H
#define KESTRUNE_WIN32_WIN32TESTING_H

#include <win32/Win32.h>

#include <cstdint>
#include <vector>

namespace win32
{

// Starts the handler for an address; answers whether it started.
using Launcher = bool (*)(const char* address);

// Puts a launcher in the place of xdg-open; null goes back to xdg-open.
void setShellLauncher(Launcher launcher);

// Pixels as 0x00RRGGBB, rows top to bottom; empty for a handle that is not a window or bitmap.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    COLORREF colourAt(int x, int y) const;
};

Image windowImage(HWND window);
Image bitmapImage(HBITMAP bitmap);

HCURSOR currentCursor();
HWND captureWindow();
bool isClassRegistered(LPCSTR className);
unsigned long nativeWindowOf(HWND window);

} // namespace win32

#endif
