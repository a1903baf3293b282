// The X errors of one connection's own requests, kept to that connection. On Windows a call on a
// window that is gone fails quietly; on X it causes an error, which Xlib hands to the process-wide
// error handler, and that handler belongs to the host (Xlib's default one ends the process). A
// hook of the connection's own takes them instead, and no handler of the process is touched.
//
// Xlib asks such a hook only about the errors it reads while it waits for a reply, so every call
// that sends requests on the connection ends with a round trip (XSync), before anything reads the
// connection's events.

#ifndef KESTRUNE_WIN32_XREQUESTERRORS_H
#define KESTRUNE_WIN32_XREQUESTERRORS_H

struct _XDisplay;

namespace win32
{

class XRequestErrors
{
public:
    // Puts the hook on the connection; false when it cannot be put there.
    static bool keepOnConnection(_XDisplay* display);
};

} // namespace win32

#endif
