#include "X11SessionEnvironment.h"

void X11SessionEnvironment::SetUp()
{
    vanishedWindows = std::make_unique<VanishedWindowTolerance>();
    atoms = std::make_unique<X11SessionAtoms>();
    // Not fatal: gtest would mark every test skipped after a fatal failure here, and CTest would
    // count them as skipped. Without a display every test fails instead.
    EXPECT_TRUE (atoms->isConnected()) << "no X display";
}

void X11SessionEnvironment::TearDown()
{
    atoms.reset();
    vanishedWindows.reset();
}
