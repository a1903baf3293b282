/*
 * Keeps the pointer state in file-level variables: the cursor last set, the window the last mouse
 * event came from, and the window holding the capture. Cursor handles are addresses of entries in
 * a fixed table, so setCursor reads the shape straight from the handle. Those entries' ids are
 * matched against integer resource names. forget must run before a window is deleted, so that
 * neither window pointer is left dangling.
 */
#include "Pointer.h"

namespace win32
{

namespace
{
struct SystemCursor
{
    WORD id;
    PointerShape shape;
};

// The ids are compared with the MAKEINTRESOURCE names that callers pass to LoadCursorA.
SystemCursor systemCursors[] = { { 32512, PointerShape::arrow }, { 32649, PointerShape::hand } };

HCURSOR cursorHandle(SystemCursor& cursor)
{
    return reinterpret_cast<HCURSOR>(&cursor);
}

HCURSOR currentCursor = nullptr;
Window* windowUnderPointer = nullptr;
Window* captureWindow = nullptr;
} // namespace

HCURSOR Pointer::systemCursor(LPCSTR name)
{
    // A string name never matches a system cursor.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    for (SystemCursor& cursor : systemCursors)
        if (MAKEINTRESOURCEA(cursor.id) == name)
            return cursorHandle(cursor);
    return nullptr;
}

HCURSOR Pointer::setCursor(HCURSOR cursor)
{
    const HCURSOR previous = currentCursor;
    currentCursor = cursor;
    XConnection* connection = XConnection::current();
    // Otherwise the cursor is only remembered; a null cursor changes nothing on screen.
    if (cursor != nullptr && windowUnderPointer != nullptr && connection != nullptr)
        connection->setCursor(windowUnderPointer->getNativeWindow(),
                              reinterpret_cast<const SystemCursor*>(cursor)->shape);
    return previous;
}

HCURSOR Pointer::getCursor()
{
    return currentCursor;
}

void Pointer::seenOver(Window* window)
{
    windowUnderPointer = window;
}

HWND Pointer::setCapture(HWND window)
{
    const HWND previous = captureWindow != nullptr ? captureWindow->toHandle() : nullptr;
    // The handle is not checked here; SetCapture only calls this for a window in the window list.
    captureWindow = Window::fromHandle(window);
    return previous;
}

bool Pointer::releaseCapture()
{
    captureWindow = nullptr;
    // Always succeeds, even when no window holds the capture.
    return true;
}

HWND Pointer::getCapture()
{
    return captureWindow != nullptr ? captureWindow->toHandle() : nullptr;
}

void Pointer::forget(Window& window)
{
    if (windowUnderPointer == &window)
        windowUnderPointer = nullptr;
    if (captureWindow == &window)
        captureWindow = nullptr;
}

} // namespace win32
