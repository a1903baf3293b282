/*
 * Registers the session environment with gtest during static initialisation, and lists a window's
 * children.
 */
#include "X11TestSupport.h"
#include "X11SessionEnvironment.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    [[maybe_unused]] ::testing::Environment* const xSession =
        ::testing::AddGlobalTestEnvironment(new X11SessionEnvironment);
}

std::vector<unsigned long> childWindows(Display* display, unsigned long window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Syncing first makes the tree reflect every request sent so far. A failed query leaves the
    // list empty.
    XSync(display, False);
    std::vector<unsigned long> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}
