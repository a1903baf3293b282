// USER: window classes, windows, messages, painting, bitmaps from resources, cursors and capture.

#include <win32/EmbeddedResources.h>
#include <win32/Win32.h>

#include "Bitmap.h"
#include "Brush.h"
#include "DeviceContext.h"
#include "FontConfiguration.h"
#include "MessageQueue.h"
#include "Pointer.h"
#include "Window.h"
#include "WindowClassTable.h"
#include "WindowList.h"
#include "XConnection.h"

using namespace win32;

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    // A null class answers 0, the failing atom.
    return windowClass != nullptr ? WindowClassTable::add(*windowClass) : 0;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE)
{
    return WindowClassTable::remove(className) ? TRUE : FALSE;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU, HINSTANCE, LPVOID)
{
    const WNDPROC procedure = WindowClassTable::find(className);
    // Only child windows are made: an unregistered class or a missing parent both fail.
    if (procedure == nullptr || parent == nullptr)
        return nullptr;

    // Each window holds one acquire of the connection, paired with the release in DestroyWindow.
    XConnection* connection = XConnection::acquire();
    if (connection == nullptr)
        return nullptr;

    // A parent that is not one of our windows is a foreign X11 window, as a host hands it over.
    const Window* ownParent = WindowList::find(parent);
    const NativeWindow nativeParent =
        ownParent != nullptr ? ownParent->getNativeWindow() : static_cast<NativeWindow>(reinterpret_cast<ULONG_PTR>(parent));
    auto* window = new Window(procedure, *connection, nativeParent, x, y, width, height, (style & WS_VISIBLE) != 0);
    WindowList::add(*window);
    return window->toHandle();
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    Window* window = WindowList::find(handle);
    if (window == nullptr)
        return FALSE;

    // The queue and pointer state drop the window before the delete, so no queued message or
    // pointer field refers to freed memory.
    MessageQueue::discard(*window);
    Pointer::forget(*window);
    WindowList::remove(*window);
    delete window;
    XConnection::release();
    // The font configuration is released once the last window is gone.
    if (WindowList::all().empty())
        FontConfiguration::release();
    return TRUE;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    Window* window = WindowList::find(handle);
    // Only GWLP_USERDATA is stored; any other index answers 0 and sets nothing.
    return window != nullptr && index == GWLP_USERDATA ? window->setUserData(value) : 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index)
{
    const Window* window = WindowList::find(handle);
    return window != nullptr && index == GWLP_USERDATA ? window->getUserData() : 0;
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM, LPARAM)
{
    // A window that leaves WM_PAINT to the default needs no painting afterwards.
    if (message == WM_PAINT)
        if (Window* window = WindowList::find(handle))
            window->validate();
    // Every other message has no default handling here and answers 0.
    return 0;
}

BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    // An unknown window handle fails instead of being used as a filter.
    if (message == nullptr || (window != nullptr && WindowList::find(window) == nullptr))
        return FALSE;
    return MessageQueue::peek(*message, window, filterMin, filterMax, (removeMessage & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    Window* window = message != nullptr ? WindowList::find(message->hwnd) : nullptr;
    // Messages for windows destroyed since they were queued are dropped and answer 0.
    return window != nullptr ? window->send(message->message, message->wParam, message->lParam) : 0;
}

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL)
{
    Window* window = WindowList::find(handle);
    if (window == nullptr)
        return FALSE;
    // The rectangle is clipped and merged into the window's update rectangle; a window whose X
    // window is gone ignores it.
    window->invalidate(rect); // no background is ever erased
    return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    Window* window = WindowList::find(handle);
    if (window == nullptr || paint == nullptr)
        return nullptr;

    *paint = PAINTSTRUCT {};
    // Hands over the update rectangle and clears it, so no further WM_PAINT comes for this window
    // unless it is invalidated again.
    DeviceContext& context = window->beginPaint(paint->rcPaint);
    paint->hdc = context.toHandle();
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT*)
{
    Window* window = WindowList::find(handle);
    // EndPaint without a matching BeginPaint answers FALSE.
    return window != nullptr && window->endPaint() ? TRUE : FALSE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle)
{
    const Brush* brush = Brush::fromBrushHandle(brushHandle);
    if (dc == nullptr || rect == nullptr || brush == nullptr)
        return 0;
    // As with any Raster fill, the right and bottom edges are excluded and the rectangle is cut to
    // the surface.
    DeviceContext::fromHandle(dc)->getSurface().fill(*rect, pixelFromColorref(brush->getColour()));
    return 1;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE, LPCSTR name)
{
    // Only integer resource ids are looked up; named resources fail.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const EmbeddedResource* resource = findBitmapResource(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    if (resource == nullptr)
        return nullptr;
    std::unique_ptr<Bitmap> bitmap = Bitmap::decode(resource->bytes, resource->size);
    // On success, ownership of the decoded bitmap passes to the caller through the handle.
    return bitmap != nullptr ? bitmap.release()->toBitmapHandle() : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only the system cursors are served, and only when the instance is null; any application
    // cursor answers null.
    return instance == nullptr ? Pointer::systemCursor(name) : nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    return Pointer::setCursor(cursor);
}

HWND WINAPI SetCapture(HWND handle)
{
    // For a window not in the list the capture stays as it is, and the answer is the window that
    // holds it.
    return WindowList::find(handle) != nullptr ? Pointer::setCapture(handle) : Pointer::getCapture();
}

BOOL WINAPI ReleaseCapture()
{
    return Pointer::releaseCapture() ? TRUE : FALSE;
}
