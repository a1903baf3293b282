#pragma once

// Lets one X error pass that programs sharing a test display cause each other: JUCE asks the
// server about the window that holds the keyboard focus, which can belong to another program and
// be gone by the time the request arrives (BadWindow on a tree query). Xlib's default handler
// would end the program. While an object of this class lives, exactly that error passes; every
// other error goes on to the handler that was in place before.
class VanishedWindowTolerance
{
public:
    VanishedWindowTolerance();
    ~VanishedWindowTolerance();

    VanishedWindowTolerance (const VanishedWindowTolerance&) = delete;
    VanishedWindowTolerance& operator= (const VanishedWindowTolerance&) = delete;
};
