#include "XRequestErrors.h"

// The per-connection hooks are declared in Xlib's internal header, which also defines min and max
// as macros: it stays in this file alone.
#include <X11/Xlibint.h>

namespace win32
{

namespace
{
int takeError(Display*, xError*, XExtCodes*, int* result)
{
    *result = 0; // a request that waited for a reply failed
    return True; // handled: it goes no further
}
} // namespace

bool XRequestErrors::keepOnConnection(_XDisplay* display)
{
    // A record of the connection's own, not tied to any real extension, to hang the hook on.
    XExtCodes* codes = XAddExtension(display);
    if (codes == nullptr)
        return false;
    XESetError(display, codes->extension, takeError);
    return true;
}

} // namespace win32
