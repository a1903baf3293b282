// Kept apart from the framework's headers: Xlib's macros clash with them.
#include <X11/Xlib.h>

namespace widgettest
{
    namespace
    {
        int ignoreXError (Display*, XErrorEvent*) { return 0; }
    }

    // A plug-in's framework leaves X error handling to its host; the widget tests act as the host
    // of their desktop windows, and a window manager's missing atoms must not end them.
    void tolerateXErrors()
    {
        XSetErrorHandler (ignoreXError);
    }
}
