#pragma once

#include "VanishedWindowTolerance.h"
#include "X11SessionAtoms.h"

#include <gtest/gtest.h>

#include <memory>

// The test display as a desktop session for the whole test run: the session's atoms exist, and
// other programs' windows that vanish while this one asks about them do not end it. Register it
// before anything that opens a window.
class X11SessionEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<X11SessionAtoms> atoms;
    std::unique_ptr<VanishedWindowTolerance> vanishedWindows;
};
