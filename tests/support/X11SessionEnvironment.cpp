#include "X11SessionEnvironment.h"

void X11SessionEnvironment::SetUp()
{
    vanishedWindows = std::make_unique<VanishedWindowTolerance>();
    atoms = std::make_unique<X11SessionAtoms>();
    ASSERT_TRUE (atoms->isConnected()) << "no X display";
}

void X11SessionEnvironment::TearDown()
{
    atoms.reset();
    vanishedWindows.reset();
}
