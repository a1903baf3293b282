#pragma once

#include <vector>

struct _XDisplay;

// What the editor tests share about the X display. Linking this file also registers
// X11SessionEnvironment, so that the display is a desktop session for the whole test run: one
// connection stays open and holds the session's window-manager atoms (an X server started without
// -noreset resets when its last client leaves and turns away the connections that arrive
// meanwhile, which a desktop session never lets happen).

// The windows directly inside `window`, bottom to top, once the server has done all that was asked
// of it.
std::vector<unsigned long> childWindows(_XDisplay* display, unsigned long window);
