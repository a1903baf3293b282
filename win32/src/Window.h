// A window: its class's window procedure, its user data, the raster it is drawn in, the part that
// needs painting, and the X11 child window that shows it.

#ifndef KESTRUNE_WIN32_WINDOW_H
#define KESTRUNE_WIN32_WINDOW_H

#include "DeviceContext.h"
#include "Raster.h"
#include "XConnection.h"

#include <memory>

namespace win32
{

class Window
{
public:
    // A child of the native parent window, shown at once when visible.
    Window(WNDPROC procedure, XConnection& connection, NativeWindow parent, int x, int y, int width, int height,
           bool visible);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam);

    LONG_PTR getUserData() const { return userData; }
    LONG_PTR setUserData(LONG_PTR value);

    // 0 once the X window is gone.
    NativeWindow getNativeWindow() const { return nativeWindow; }

    // The X window went away without us, with a parent a host destroyed first. Like a window on
    // Windows that is gone, it needs no more painting and nothing more is sent for it; the window
    // itself stays until DestroyWindow.
    void loseNativeWindow();
    Raster& getRaster() { return raster; }

    // The part to be painted; a null rectangle means the whole window.
    void invalidate(const RECT* rect);
    bool needsPainting() const;
    void validate();

    // Painting: a context drawing on the window's raster, and the raster's transfer to the screen.
    DeviceContext& beginPaint(RECT& paintRect);
    bool endPaint();

    HWND toHandle() { return reinterpret_cast<HWND>(this); }
    static Window* fromHandle(HWND handle) { return reinterpret_cast<Window*>(handle); }

private:
    WNDPROC procedure;
    XConnection& connection;
    NativeWindow nativeWindow;
    Raster raster;
    LONG_PTR userData = 0;
    RECT updateRect { 0, 0, 0, 0 };
    std::unique_ptr<DeviceContext> paintContext;
};

} // namespace win32

#endif
