#pragma once

// JUCE sets the window-manager protocols on every window it makes, but looks their atoms up only if
// they already exist, and a plug-in (unlike a JUCE application) keeps Xlib's fatal error handler.
// A desktop session always has these atoms; a bare Xvfb has them only once some client has made
// them. This object makes them and keeps its connection open for its lifetime, since the server
// forgets its atoms when its last client goes.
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
