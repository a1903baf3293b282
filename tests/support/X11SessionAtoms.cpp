#include "X11SessionAtoms.h"

#include <X11/Xlib.h>

namespace
{
    // Every atom that JUCE's X11 layer looks up without creating it and then uses unchecked.
    const char* const sessionAtoms[] { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                       "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                       "_NET_WM_STATE_HIDDEN" };
}

X11SessionAtoms::X11SessionAtoms()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    for (auto* name : sessionAtoms)
        XInternAtom (display, name, False);

    XSync (display, False);
}

X11SessionAtoms::~X11SessionAtoms()
{
    if (display != nullptr)
        XCloseDisplay (display);
}
