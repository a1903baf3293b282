#pragma once

#include "RgbImage.h"

#include <string>

struct _XDisplay;

namespace vsthost
{

// The host's top-level X11 window that a plug-in editor opens into. It is redirected off-screen
// (Composite), so a capture shows this window and its children even when other windows overlap.
class EditorWindow
{
public:
    EditorWindow() = default;
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    // Opens the display named by DISPLAY, creates and maps the window; false and error on failure.
    bool create (int width, int height, std::string& error);
    void destroy();

    bool exists() const { return window != 0; }
    unsigned long id() const { return window; }
    _XDisplay* display() const { return connection; }
    int width() const { return w; }
    int height() const { return h; }

    void resize (int width, int height);

    // Handles whatever X events are queued for the host's connection.
    void pump();

    // What the window shows, its children included.
    RgbImage capture();

    // Like a real host, the test host installs an X error handler that only counts the errors,
    // for every connection in the process (Xlib's default handler ends the process). This is the
    // number of errors seen since the first window was created.
    static int xErrorCount();

    // For tests of a host with no X error handler of its own, where Xlib's default handler ends
    // the process at the first X error of any connection: puts Xlib's default handler back in
    // place of whatever the test program installed, and windows made after this call install
    // none.
    static void leaveXErrorsToXlib();

private:
    _XDisplay* connection = nullptr;
    unsigned long window = 0;
    int w = 0;
    int h = 0;
    bool redirected = false;
};

}
