#pragma once

// The window-manager atoms of a desktop session, made on the test display and kept for this
// object's lifetime.
//
// JUCE sets the window-manager protocols on every window it puts on the desktop, but looks their
// atoms up only where they already exist; and a plug-in, unlike a JUCE application, leaves Xlib's
// fatal error handler in place. A desktop session always has these atoms, a bare Xvfb only once
// some client has made them. Make one of these before the first window opens: the test then runs
// as on a desktop, and any X error left is a real one. The connection stays open because a server
// started without -noreset forgets its atoms when its last client leaves.
class X11SessionAtoms
{
public:
    X11SessionAtoms();
    ~X11SessionAtoms();

    X11SessionAtoms (const X11SessionAtoms&) = delete;
    X11SessionAtoms& operator= (const X11SessionAtoms&) = delete;

    bool isConnected() const { return display != nullptr; }

private:
    struct _XDisplay* display = nullptr;
};
