/*
 * Registers a gtest global environment that keeps one X display connection open from the start of
 * the test run to its end. It also provides childWindows, which lists a window's direct children.
 * SetUp leaves the pointer null when no display can be opened, and TearDown then closes nothing.
 */
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    class XSessionEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { session = XOpenDisplay(nullptr); }
        void TearDown() override
        {
            if (session != nullptr)
                XCloseDisplay(session);
        }

    private:
        Display* session = nullptr;
    };

    // AddGlobalTestEnvironment takes ownership of the environment. Registering from a
    // namespace-scope initializer happens before main runs any tests.
    [[maybe_unused]] ::testing::Environment* const xSession =
        ::testing::AddGlobalTestEnvironment(new XSessionEnvironment);
}

std::vector<unsigned long> childWindows(Display* display, unsigned long window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Syncing first makes the server handle every request already sent, so windows created just
    // before this call are listed.
    XSync(display, False);
    std::vector<unsigned long> found;
    // XQueryTree returns zero on failure. The child list is freed only when one was returned.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}
