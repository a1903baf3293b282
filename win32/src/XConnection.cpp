/*
 * One X11 display connection is shared by all the windows through a file-level pointer and a user
 * count: acquire opens it on first use with a 24-bit TrueColor visual and the error hook, and
 * release closes it when the count falls back to zero. Window creation and destruction end with a
 * round trip, so their request errors reach the hook. show points a temporary XImage at the
 * raster's own pixels, setCursor creates each cursor shape once, and takeEvents drains the queue
 * into NativeEvents of the few kinds the windows use.
 */
#include "XConnection.h"

#include "XRequestErrors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>


namespace win32
{

// Filled once in acquire and read by every later call; the two cursors start at zero and are
// created by setCursor.
struct XConnection::State
{
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    // True only when the matched visual is not the screen's default; only then was the colormap
    // created here, and only then does the destructor free it.
    bool ownColormap = false;
    ::Cursor arrow = 0;
    ::Cursor hand = 0;
};

namespace
{
XConnection* connection = nullptr;
// Acquires not yet released; a failed acquire does not count.
int users = 0;
// Selected on every child window; StructureNotifyMask is what delivers the DestroyNotify that
// takeEvents turns into a destroyed event.
constexpr long eventMask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
} // namespace

XConnection::XConnection(State* state) : state(state)
{
}

XConnection::~XConnection()
{
    if (state->arrow != 0)
        XFreeCursor(state->display, state->arrow);
    if (state->hand != 0)
        XFreeCursor(state->display, state->hand);
    if (state->ownColormap)
        XFreeColormap(state->display, state->colormap);
    XCloseDisplay(state->display);
    delete state;
}

XConnection* XConnection::acquire()
{
    if (connection == nullptr)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return nullptr;
        // Without the hook, an error from a window the host already destroyed would go to the
        // process-wide handler.
        if (!xerrors::XRequestErrors::keepOnConnection(display))
        {
            XCloseDisplay(display);
            return nullptr;
        }

        // The raster's pixels are 0x00RRGGBB in 32 bits: a 24-bit TrueColor visual takes them as they are.
        const int screen = DefaultScreen(display);
        XVisualInfo info {};
        // A display with no such visual is treated like no display at all: null, and nothing stays
        // open.
        if (XMatchVisualInfo(display, screen, 24, TrueColor, &info) == 0)
        {
            XCloseDisplay(display);
            return nullptr;
        }

        auto* state = new State;
        state->display = display;
        state->visual = info.visual;
        state->depth = info.depth;
        state->ownColormap = info.visual != DefaultVisual(display, screen);
        // A window whose visual differs from the default needs a colormap made for that visual.
        state->colormap = state->ownColormap
                              ? XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone)
                              : DefaultColormap(display, screen);
        connection = new XConnection(state);
    }
    ++users;
    return connection;
}

void XConnection::release()
{
    // A release with no matching acquire does nothing, so the count never goes below zero.
    if (users > 0 && --users == 0)
    {
        delete connection;
        connection = nullptr;
    }
}

XConnection* XConnection::current()
{
    return connection;
}

NativeWindow XConnection::createChild(NativeWindow parent, int x, int y, int width, int height, bool visible)
{
    XSetWindowAttributes attributes {};
    attributes.background_pixmap = None; // painting never erases
    attributes.border_pixel = 0;
    attributes.colormap = state->colormap;
    attributes.event_mask = eventMask;
    const ::Window window =
        XCreateWindow(state->display, parent, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      state->depth, InputOutput, state->visual,
                      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    if (visible)
        XMapWindow(state->display, window);
    // The round trip makes Xlib read any error from these requests while it waits, where the hook
    // takes it, rather than later among the events.
    XSync(state->display, False);
    return window;
}

void XConnection::destroy(NativeWindow window)
{
    XDestroyWindow(state->display, window);
    XSync(state->display, False);
}

void XConnection::show(NativeWindow window, const Raster& raster)
{
    // A zero-sized raster sends nothing.
    if (raster.getWidth() == 0 || raster.getHeight() == 0)
        return;

    XImage* image = XCreateImage(state->display, state->visual, static_cast<unsigned>(state->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<std::uint32_t*>(raster.getPixels())),
                                 static_cast<unsigned>(raster.getWidth()), static_cast<unsigned>(raster.getHeight()),
                                 32, raster.getWidth() * 4);
    if (image == nullptr)
        return;

    GC context = XCreateGC(state->display, window, 0, nullptr);
    XPutImage(state->display, window, context, image, 0, 0, 0, 0, static_cast<unsigned>(raster.getWidth()),
              static_cast<unsigned>(raster.getHeight()));
    XFreeGC(state->display, context);
    image->data = nullptr; // the pixels belong to the raster
    XDestroyImage(image);
    XFlush(state->display);
}

void XConnection::setCursor(NativeWindow window, PointerShape shape)
{
    ::Cursor& cursor = shape == PointerShape::hand ? state->hand : state->arrow;
    // cursor refers into State, so the first call for a shape stores the new cursor and later
    // calls reuse it until the destructor frees it.
    if (cursor == 0)
        cursor = XCreateFontCursor(state->display, shape == PointerShape::hand ? XC_hand2 : XC_left_ptr);
    XDefineCursor(state->display, window, cursor);
    XFlush(state->display);
}

std::vector<NativeEvent> XConnection::takeEvents()
{
    std::vector<NativeEvent> events;
    // Loops until nothing is pending, so one call returns every event queued so far.
    while (XPending(state->display) > 0)
    {
        XEvent event;
        XNextEvent(state->display, &event);
        switch (event.type)
        {
        case Expose:
            events.push_back({ NativeEvent::Type::exposed, event.xexpose.window, 0, 0, false, 0 });
            break;
        case MotionNotify:
            events.push_back({ NativeEvent::Type::pointerMoved, event.xmotion.window, event.xmotion.x,
                               event.xmotion.y, (event.xmotion.state & Button1Mask) != 0, event.xmotion.time });
            break;
        case DestroyNotify:
            events.push_back({ NativeEvent::Type::destroyed, event.xdestroywindow.window, 0, 0, false, 0 });
            break;
        case ButtonPress:
        case ButtonRelease:
            // Other buttons are dropped; leftButtonHeld is true for the press and false for the
            // release.
            if (event.xbutton.button == Button1)
                events.push_back({ event.type == ButtonPress ? NativeEvent::Type::leftButtonDown
                                                             : NativeEvent::Type::leftButtonUp,
                                   event.xbutton.window, event.xbutton.x, event.xbutton.y,
                                   event.type == ButtonPress, event.xbutton.time });
            break;
        default:
            break;
        }
    }
    return events;
}

} // namespace win32
