#pragma once

#include <vector>

struct _XDisplay;

// What the editor tests share about the X display. Linking this file also makes the display a
// desktop session for the whole test run (X11SessionAtoms, held from before the first test to after
// the last): the session's atoms exist, and one connection stays open, for an X server started
// without -noreset resets when its last client leaves and turns away the connections that arrive
// meanwhile, which a desktop session never lets happen.

// The windows directly inside `window`, bottom to top, once the server has done all that was asked
// of it.
std::vector<unsigned long> childWindows(_XDisplay* display, unsigned long window);
