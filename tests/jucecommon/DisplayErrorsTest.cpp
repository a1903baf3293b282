// JUCE's display in a process with no X error handler of its own, where Xlib's default handler
// ends the process at the first X error of any connection: requests of the display on a window
// that is gone, with a reply and without one. Runs in a child process, so that the end of the
// process fails the test instead of the run.

#include "DisplayErrors.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's headers define macros (Bool, None) that its templates use as names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <poll.h>

#include <chrono>

namespace
{
    using namespace std::chrono_literals;

    constexpr int replyWaitMilliseconds = 2000;

    ::Window windowThatIsGone (::Display* display)
    {
        const ::Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow (display, window);
        XSync (display, False);
        return window;
    }

    int requestsOnAWindowThatIsGone()
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        DisplayErrors::keepOnJuceDisplay();
        DisplayErrors::keepOnJuceDisplay(); // a second editor: the display keeps one hook

        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        if (display == nullptr)
            return 2;

        const ::Window gone = windowThatIsGone (display);

        // A round trip: its error is read while the call waits for the reply.
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, gone, &attributes) != 0)
            return 3;

        // No reply: its error is read with the events, as JUCE's event loop reads them.
        XMapWindow (display, gone);
        XFlush (display);
        pollfd connection { ConnectionNumber (display), POLLIN, 0 };
        poll (&connection, 1, replyWaitMilliseconds);
        XPending (display);
        return 0;
    }

    TEST (DisplayErrors, ErrorsOfJucesDisplayNeverReachTheProcessHandler)
    {
        const auto outcome = WatchedChild::run (requestsOnAWindowThatIsGone, 30s);
        ASSERT_TRUE (outcome.finished);
        EXPECT_EQ (outcome.exitCode, 0) << "1 is Xlib's default error handler ending the process";
    }
}
