/*
 * Keeps every live window in one vector of pointers, in the order they were added. Lookups compare
 * addresses, so a handle that is not in the list answers null instead of being dereferenced.
 */
#include "WindowList.h"

#include <algorithm>

namespace win32
{

std::vector<Window*>& WindowList::windows()
{
    static std::vector<Window*> list;
    return list;
}

void WindowList::add(Window& window)
{
    windows().push_back(&window);
}

void WindowList::remove(Window& window)
{
    windows().erase(std::remove(windows().begin(), windows().end(), &window), windows().end());
}

Window* WindowList::find(HWND handle)
{
    // fromHandle only casts the handle; the search compares addresses without ever reading through
    // the pointer.
    const auto found = std::find(windows().begin(), windows().end(), Window::fromHandle(handle));
    return found == windows().end() ? nullptr : *found;
}

Window* WindowList::findNative(NativeWindow nativeWindow)
{
    const auto found = std::find_if(windows().begin(), windows().end(), [nativeWindow](const Window* window) {
        // A linear search; the first window with that X id wins.
        return window->getNativeWindow() == nativeWindow;
    });
    return found == windows().end() ? nullptr : *found;
}

const std::vector<Window*>& WindowList::all()
{
    return windows();
}

} // namespace win32
