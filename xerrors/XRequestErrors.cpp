#include "XRequestErrors.h"

// The per-connection hooks are declared in Xlib's internal header, which also defines min and max
// as macros: it stays in this file alone.
#include <X11/Xlibint.h>

namespace xerrors
{

namespace
{
int takeError(Display*, xError*, XExtCodes*, int* result)
{
    *result = 0; // a request that waited for a reply failed
    return True; // handled: it goes no further
}

// The errors Xlib reads with the events (XPending, XNextEvent): the reply to a request that
// expects none (drawing on a window that is gone) can come in before the next round trip.
Bool dropError(Display*, XErrorEvent*, xError*)
{
    return False; // not reported
}

bool hasHook(Display* display)
{
    LockDisplay(display);
    bool found = false;
    for (_XExtension* extension = display->ext_procs; extension != nullptr && !found; extension = extension->next)
        found = extension->error == takeError;
    UnlockDisplay(display);
    return found;
}
} // namespace

bool XRequestErrors::keepOnConnection(_XDisplay* display)
{
    if (hasHook(display))
        return true;

    // A record of the connection's own, not tied to any real extension, to hang the hook on.
    XExtCodes* codes = XAddExtension(display);
    if (codes == nullptr)
        return false;
    XESetError(display, codes->extension, takeError);
    for (int code = BadRequest; code < FirstExtensionError; ++code)
        XESetWireToError(display, code, dropError);
    return true;
}

} // namespace xerrors
