#pragma once

#include <vector>

struct _XDisplay;

// What the editor tests share about the X display. Linking this file also keeps one connection
// to the display open for the whole test run: an X server started without -noreset resets when its
// last client leaves and turns away the connections that arrive meanwhile, which a desktop session
// never lets happen. That connection holds X11SessionAtoms, so a desktop session's window-manager
// atoms exist from the start too.

// The windows directly inside `window`, bottom to top, once the server has done all that was asked
// of it.
std::vector<unsigned long> childWindows(_XDisplay* display, unsigned long window);
