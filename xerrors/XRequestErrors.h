// The X errors of one connection's own requests, kept to that connection. A call on a window that
// is gone (the host destroyed it) causes an error, which Xlib hands to the process-wide error
// handler, and that handler belongs to the host (Xlib's default one ends the process). A hook of
// the connection's own takes them instead, and no handler of the process is touched.
//
// Xlib asks such a hook about the errors it reads while it waits for a reply; the errors it reads
// with the events go through the connection's conversion of the core error codes, which drops
// them.

#ifndef KESTRUNE_XERRORS_XREQUESTERRORS_H
#define KESTRUNE_XERRORS_XREQUESTERRORS_H

struct _XDisplay;

namespace xerrors
{

class XRequestErrors
{
public:
    // Puts the hook on the connection, unless it is there already; false when it cannot be put
    // there.
    static bool keepOnConnection(_XDisplay* display);
};

} // namespace xerrors

#endif
