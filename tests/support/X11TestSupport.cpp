#include "X11TestSupport.h"
#include "X11SessionAtoms.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace
{
    // The display as a desktop session for the whole test program: its window-manager atoms exist
    // before the first window opens, and the connection that holds them stays open.
    class XSessionEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            atoms = std::make_unique<X11SessionAtoms>();
            // Not fatal: without a display every test then fails instead of being skipped.
            EXPECT_TRUE(atoms->isConnected()) << "no X display";
        }
        void TearDown() override { atoms.reset(); }

    private:
        std::unique_ptr<X11SessionAtoms> atoms;
    };

    [[maybe_unused]] ::testing::Environment* const xSession =
        ::testing::AddGlobalTestEnvironment(new XSessionEnvironment);
}

std::vector<unsigned long> childWindows(Display* display, unsigned long window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XSync(display, False);
    std::vector<unsigned long> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}
