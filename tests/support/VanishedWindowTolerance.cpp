/*
 * Swaps Xlib's process-wide error handler for one that drops a single kind of error and passes
 * every other error to the handler it replaced.
 */
#include "VanishedWindowTolerance.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace
{
    XErrorHandler handlerBefore = nullptr;

    int letVanishedWindowsPass (Display* display, XErrorEvent* error)
    {
        if (error->error_code == BadWindow && error->request_code == X_QueryTree)
            return 0;

        // With no earlier handler recorded, the error is ignored.
        return handlerBefore != nullptr ? handlerBefore (display, error) : 0;
    }
}

VanishedWindowTolerance::VanishedWindowTolerance()
{
    handlerBefore = XSetErrorHandler (letVanishedWindowsPass);
}

VanishedWindowTolerance::~VanishedWindowTolerance()
{
    XSetErrorHandler (handlerBefore);
    handlerBefore = nullptr;
}
