// The thread's message queue: X events turned into window messages, and WM_PAINT for a window that
// needs painting once nothing else is waiting for it.

#ifndef KESTRUNE_WIN32_MESSAGEQUEUE_H
#define KESTRUNE_WIN32_MESSAGEQUEUE_H

#include <win32/Win32.h>

#include "Window.h"

namespace win32
{

class MessageQueue
{
public:
    // Fetches the next message for the window (any window when null) whose number lies in
    // filterMin..filterMax (any when both are 0), after reading the events the display has sent.
    static bool peek(MSG& message, HWND window, UINT filterMin, UINT filterMax, bool remove);

    // Drops the messages waiting for a window that is going away.
    static void discard(Window& window);
};

} // namespace win32

#endif
