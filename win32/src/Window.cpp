/*
 * Implements a window's lifetime and painting. The update rectangle is one bounding box, grown by
 * invalidate and cleared by validate or beginPaint; while it is non-empty, the message queue makes
 * up WM_PAINT for the window. beginPaint hands out a context that draws on the raster, and
 * endPaint drops that context and sends the whole raster to the X window.
 */
#include "Window.h"

#include <algorithm>

namespace win32
{

namespace
{
bool isEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}
} // namespace

Window::Window(WNDPROC procedure, XConnection& connection, NativeWindow parent, int x, int y, int width,
               int height, bool visible)
    : procedure(procedure),
      connection(connection),
      nativeWindow(connection.createChild(parent, x, y, std::max(width, 1), std::max(height, 1), visible)),
      raster(width, height)
{
}

Window::~Window()
{
    // Skipped once the X window has already gone away on its own.
    if (nativeWindow != 0)
        connection.destroy(nativeWindow);
}

LRESULT Window::send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure(toHandle(), message, wParam, lParam);
}

LONG_PTR Window::setUserData(LONG_PTR value)
{
    const LONG_PTR previous = userData;
    userData = value;
    return previous;
}

void Window::loseNativeWindow()
{
    nativeWindow = 0;
    // Once its X window is lost, the window stops needing painting, and invalidate ignores it from
    // then on.
    validate();
}

void Window::invalidate(const RECT* rect)
{
    if (nativeWindow == 0)
        return;

    RECT added = rect != nullptr ? *rect : RECT { 0, 0, raster.getWidth(), raster.getHeight() };
    // Clipped to the raster: at 100 by 50, the rectangle {-10, 20, 30, 80} becomes {0, 20, 30,
    // 50}.
    added.left = std::max<LONG>(added.left, 0);
    added.top = std::max<LONG>(added.top, 0);
    added.right = std::min<LONG>(added.right, raster.getWidth());
    added.bottom = std::min<LONG>(added.bottom, raster.getHeight());
    if (isEmpty(added))
        return;

    if (isEmpty(updateRect))
        updateRect = added;
    else
        updateRect = { std::min(updateRect.left, added.left), std::min(updateRect.top, added.top),
                       std::max(updateRect.right, added.right), std::max(updateRect.bottom, added.bottom) };
}

bool Window::needsPainting() const
{
    return !isEmpty(updateRect);
}

void Window::validate()
{
    updateRect = { 0, 0, 0, 0 };
}

DeviceContext& Window::beginPaint(RECT& paintRect)
{
    paintRect = updateRect;
    validate();
    // A second beginPaint without an endPaint replaces and deletes the earlier context.
    paintContext = std::make_unique<DeviceContext>(raster);
    return *paintContext;
}

bool Window::endPaint()
{
    if (paintContext == nullptr)
        return false;
    paintContext.reset();
    if (nativeWindow != 0)
        connection.show(nativeWindow, raster);
    return true;
}

} // namespace win32
