/*
 * Implements the host's X11 editor window. create opens its own display connection, makes a black
 * top-level window, redirects it off-screen when the Composite extension exists, maps it and waits
 * up to five seconds for MapNotify. capture reads the pixels back, from the composite pixmap when
 * redirected, and converts each one to 0xRRGGBB using the visual's colour masks. A process-wide
 * error handler counts X errors unless leaveXErrorsToXlib has switched counting off. Each create
 * first destroys whatever the previous one made.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vsthost
{
namespace
{
    constexpr auto mapTimeout = std::chrono::seconds (5);

    // Shared by every EditorWindow and every connection in the process, since Xlib's error handler
    // is process-wide. The counter is only ever read as a total, so relaxed ordering is used.
    std::atomic<int> xErrors { 0 };
    std::atomic<bool> countXErrors { true };

    int countXError (Display*, XErrorEvent*)
    {
        xErrors.fetch_add (1, std::memory_order_relaxed);
        // Returning instead of exiting lets the test go on after an X error. Xlib ignores the
        // handler's return value.
        return 0;
    }

    // Counts the trailing zero bits of a colour mask, which is how far the channel sits from bit
    // 0. For example, 0xff00 gives 8, and a zero mask gives 0.
    int channelShift (unsigned long mask)
    {
        int shift = 0;

        while (mask != 0 && (mask & 1ul) == 0)
        {
            mask >>= 1;
            ++shift;
        }

        return shift;
    }

    // An image read from a pixmap carries no colour masks: they come from the window's visual.
    std::uint32_t toRgb (unsigned long value, const Visual& visual)
    {
        const auto component = [value] (unsigned long mask)
        {
            // Scales a channel to 0..255. With mask 0xf800 the shift is 11 and max is 31, so a raw
            // field of 31 becomes 255 and 16 becomes 16*255/31 = 131. A zero mask yields 0 instead
            // of dividing by zero.
            const auto shift = channelShift (mask);
            const auto max = mask >> shift;
            return max == 0 ? 0u : (std::uint32_t) (((value & mask) >> shift) * 255u / max);
        };

        return (component (visual.red_mask) << 16) | (component (visual.green_mask) << 8)
               | component (visual.blue_mask);
    }
}

EditorWindow::~EditorWindow()
{
    // Closes the window and connection so that neither outlives the object.
    destroy();
}

int EditorWindow::xErrorCount()
{
    return xErrors.load (std::memory_order_relaxed);
}

void EditorWindow::leaveXErrorsToXlib()
{
    countXErrors.store (false, std::memory_order_relaxed);
    // Passing null puts Xlib's default handler back.
    XSetErrorHandler (nullptr);
}

bool EditorWindow::create (int width, int height, std::string& error)
{
    // Calling create on a used object first releases the earlier window and connection, so every
    // create starts from nothing.
    destroy();

    // The counting handler is installed on every create until leaveXErrorsToXlib runs. Because it
    // is process-wide, it also catches errors on connections the plug-in opens.
    if (countXErrors.load (std::memory_order_relaxed))
        XSetErrorHandler (countXError);

    connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
    {
        error = "cannot open the X display (is DISPLAY set?)";
        return false;
    }

    // Non-positive sizes are clamped to 1 because X rejects zero-sized windows.
    w = width > 0 ? width : 1;
    h = height > 0 ? height : 1;

    const auto screen = DefaultScreen (connection);
    window = XCreateSimpleWindow (connection, RootWindow (connection, screen), 0, 0, (unsigned) w,
                                  (unsigned) h, 0, BlackPixel (connection, screen),
                                  BlackPixel (connection, screen));
    XStoreName (connection, window, "vsthost editor");

    // With WM_DELETE_WINDOW registered, a window manager's close request arrives as a client
    // message instead of breaking the connection.
    Atom deleteWindow = XInternAtom (connection, "WM_DELETE_WINDOW", False);
    XSetWMProtocols (connection, window, &deleteWindow, 1);
    // StructureNotifyMask is what delivers the MapNotify awaited below. The other masks only queue
    // events, which pump later discards.
    XSelectInput (connection, window, StructureNotifyMask | SubstructureNotifyMask | ExposureMask);

    int eventBase = 0, errorBase = 0;

    if (XCompositeQueryExtension (connection, &eventBase, &errorBase))
    {
        // Automatic redirection has the server render the window off-screen, so capture sees its
        // contents even when other windows cover it.
        XCompositeRedirectWindow (connection, window, CompositeRedirectAutomatic);
        redirected = true;
    }

    XMapWindow (connection, window);
    XFlush (connection);

    // Polls every 2 ms instead of blocking, so a MapNotify that never arrives becomes an error
    // after five seconds rather than a hang.
    const auto deadline = std::chrono::steady_clock::now() + mapTimeout;

    for (;;)
    {
        XEvent event;

        if (XCheckTypedWindowEvent (connection, window, MapNotify, &event))
            break;

        if (std::chrono::steady_clock::now() > deadline)
        {
            error = "the editor's parent window was not mapped";
            // On timeout the window and connection are torn down, which returns the object to its
            // empty state.
            destroy();
            return false;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}

void EditorWindow::destroy()
{
    // Returns early before any create or after an earlier destroy, so repeated calls do nothing.
    if (connection == nullptr)
        return;

    if (window != 0)
        XDestroyWindow (connection, window);

    XCloseDisplay (connection);
    connection = nullptr;
    window = 0;
    redirected = false;
}

void EditorWindow::resize (int width, int height)
{
    // Ignored without a window or for non-positive sizes, so w and h stay at least 1 while a
    // window exists.
    if (window == 0 || width <= 0 || height <= 0)
        return;

    w = width;
    h = height;
    XResizeWindow (connection, window, (unsigned) w, (unsigned) h);
    XFlush (connection);
}

void EditorWindow::pump()
{
    if (connection == nullptr)
        return;

    // XSync makes the server answer every request sent so far, so their events and errors are
    // queued before the loop reads and discards them.
    XSync (connection, False);

    while (XPending (connection) > 0)
    {
        XEvent event;
        XNextEvent (connection, &event);
    }
}

RgbImage EditorWindow::capture()
{
    if (window == 0)
        return {};

    // Syncing first makes the pixels reflect requests already sent, such as a resize.
    XSync (connection, False);

    XWindowAttributes attributes;

    if (XGetWindowAttributes (connection, window, &attributes) == 0 || attributes.visual == nullptr)
        return {};

    // The named pixmap holds the redirected contents, children included. Without redirection the
    // window itself is read.
    Pixmap pixmap = redirected ? XCompositeNameWindowPixmap (connection, window) : 0;
    Drawable source = pixmap != 0 ? pixmap : window;
    // Reads w by h pixels, which resize keeps equal to the window's size. If XGetImage fails, the
    // result stays an empty image.
    XImage* image = XGetImage (connection, source, 0, 0, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);

    RgbImage result;

    if (image != nullptr)
    {
        // Each pixel is converted through the window's visual, because an image read from the
        // pixmap has no masks of its own.
        result = RgbImage (w, h);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                result.setPixel (x, y, toRgb (XGetPixel (image, x, y), *attributes.visual));

        XDestroyImage (image);
    }

    // The named pixmap is a new server resource. It is freed here whether or not the image could
    // be read.
    if (pixmap != 0)
        XFreePixmap (connection, pixmap);

    return result;
}

}
