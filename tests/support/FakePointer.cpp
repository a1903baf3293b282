/*
 * Drives the X pointer through the XTest extension for tests that press and move it over windows.
 * For its lifetime it holds an exclusive file lock named after DISPLAY, so processes sharing that
 * display move the pointer one at a time. Windows are moved to a fixed stage position, and pointer
 * coordinates are offset from it.
 */
#include "FakePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

FakePointer::FakePointer()
{
    const char* name = std::getenv("DISPLAY");
    // For example, DISPLAY ":99" gives /tmp/.kestrune-pointer-_99 once colons are replaced.
    std::string path = std::string("/tmp/.kestrune-pointer-") + (name != nullptr ? name : "none");
    for (char& c : path)
        if (c == ':')
            c = '_';
    lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFile >= 0)
        flock(lockFile, LOCK_EX);
    display = XOpenDisplay(nullptr);
}

FakePointer::~FakePointer()
{
    if (display != nullptr)
    {
        XTestFakeButtonEvent(display, 1, False, 0); // never leave the button held
        XCloseDisplay(display);
    }
    if (lockFile >= 0)
        close(lockFile); // releases the lock
}

bool FakePointer::available(std::string& reason) const
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (display == nullptr)
        reason = "no X display";
    else if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        reason = "the X server has no XTest extension";
    else
        return true;
    return false;
}

void FakePointer::bringToStage(Display* windowDisplay, unsigned long window)
{
    XMoveWindow(windowDisplay, window, stageX, stageY);
    XRaiseWindow(windowDisplay, window);
    // XSync waits until the server has handled the move and raise, so the pointer events that
    // follow find the window in place.
    XSync(windowDisplay, False);
}

void FakePointer::moveTo(int x, int y)
{
    // Screen −1 means the current screen; x and y are relative to the stage.
    XTestFakeMotionEvent(display, -1, stageX + x, stageY + y, 0);
    XSync(display, False);
}

void FakePointer::leftButton(bool down)
{
    // Button 1 is the left button.
    XTestFakeButtonEvent(display, 1, down ? True : False, 0);
    XSync(display, False);
}
