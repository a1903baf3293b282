// The windows that exist, for turning handles and X11 window identifiers into windows.

#ifndef KESTRUNE_WIN32_WINDOWLIST_H
#define KESTRUNE_WIN32_WINDOWLIST_H

#include "Window.h"

#include <vector>

namespace win32
{

class WindowList
{
public:
    static void add(Window& window);
    static void remove(Window& window);

    // The window behind a handle, or null when the handle is not a window that exists.
    static Window* find(HWND handle);
    static Window* findNative(NativeWindow nativeWindow);

    static const std::vector<Window*>& all();

private:
    static std::vector<Window*>& windows();
};

} // namespace win32

#endif
