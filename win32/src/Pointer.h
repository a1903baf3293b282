// The mouse pointer's state: the cursor it shows, the window it was last seen over, and the window
// that holds the capture.

#ifndef KESTRUNE_WIN32_POINTER_H
#define KESTRUNE_WIN32_POINTER_H

#include "Window.h"
#include "XConnection.h"

namespace win32
{

class Pointer
{
public:
    // The system cursors LoadCursorA hands out; null for any other name.
    static HCURSOR systemCursor(LPCSTR name);

    // Shows the cursor over the window the pointer was last seen over; answers the previous cursor.
    static HCURSOR setCursor(HCURSOR cursor);
    static HCURSOR getCursor();

    static void seenOver(Window* window);

    static HWND setCapture(HWND window);
    static bool releaseCapture();
    static HWND getCapture();

    // Forgets a window that is going away.
    static void forget(Window& window);
};

} // namespace win32

#endif
