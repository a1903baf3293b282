/*
 * Replaces Xlib's error handler for the whole process with one that counts X errors and keeps the
 * code and request of the latest, leaving out BadWindow on QueryTree. count and last read that
 * state, and install must be called again after anything else sets its own handler.
 */
#include "XErrorRecord.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace
{
    std::atomic<int> errors { 0 };
    std::atomic<int> lastCode { 0 };
    std::atomic<int> lastRequest { 0 };

    int recordError (Display*, XErrorEvent* error)
    {
        // This pair is dropped before any state changes, so count and last never see it.
        if (error->error_code == BadWindow && error->request_code == X_QueryTree)
            return 0;

        lastCode.store (error->error_code);
        lastRequest.store (error->request_code);
        errors.fetch_add (1);
        // Returning instead of exiting lets the process carry on after any error.
        return 0;
    }

    const char* errorName (int code)
    {
        switch (code)
        {
            case BadWindow:   return "BadWindow";
            case BadDrawable: return "BadDrawable";
            case BadMatch:    return "BadMatch";
            case BadValue:    return "BadValue";
            case BadPixmap:   return "BadPixmap";
            case BadGC:       return "BadGC";
            case BadAccess:   return "BadAccess";
            case BadAlloc:    return "BadAlloc";
            default:          return "X error";
        }
    }
}

void XErrorRecord::install()
{
    XSetErrorHandler (recordError);
}

int XErrorRecord::count()
{
    return errors.load();
}

std::string XErrorRecord::last()
{
    if (errors.load() == 0)
        return {};

    // For example, BadWindow on request 15 gives "BadWindow (code 3) on request 15".
    return std::string (errorName (lastCode.load())) + " (code " + std::to_string (lastCode.load())
           + ") on request " + std::to_string (lastRequest.load());
}
