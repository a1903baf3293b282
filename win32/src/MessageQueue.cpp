/*
 * Turns pending X events into window messages held in one thread-wide deque, and serves them to
 * peek in arrival order, filtered by window and message number. Each peek first drains the display
 * connection and reaps finished shell handlers, so polling the queue keeps those current too.
 * Destroy and expose events change window state instead of becoming messages. WM_PAINT is never
 * stored: when no stored message matches, peek makes one up for the first window that needs
 * painting. discard must run before a window is deleted, so that no stored message points at freed
 * memory.
 */
#include "MessageQueue.h"

#include "Pointer.h"
#include "ShellLauncher.h"
#include "WindowList.h"

#include <algorithm>
#include <deque>

namespace win32
{

namespace
{
// Shared by every window; messages keep the order their events arrived in.
std::deque<MSG> queue;

// Event types with no message answer 0; readDisplay deals with destroyed and exposed events before
// it ever asks.
UINT messageFor(NativeEvent::Type type)
{
    switch (type)
    {
    case NativeEvent::Type::pointerMoved:
        return WM_MOUSEMOVE;
    case NativeEvent::Type::leftButtonDown:
        return WM_LBUTTONDOWN;
    case NativeEvent::Type::leftButtonUp:
        return WM_LBUTTONUP;
    case NativeEvent::Type::destroyed:
    case NativeEvent::Type::exposed:
        break;
    }
    return 0;
}

// Mouse positions travel as Windows packs them: 16 bits each, so a pointer above or left of the
// window arrives as a large unsigned number.
LPARAM packPosition(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void readDisplay()
{
    XConnection* connection = XConnection::current();
    if (connection == nullptr)
        return;

    for (const NativeEvent& event : connection->takeEvents())
    {
        Window* window = WindowList::findNative(event.window);
        // Events for X windows that are not in the window list are dropped.
        if (window == nullptr)
            continue;

        if (event.type == NativeEvent::Type::destroyed)
        {
            window->loseNativeWindow();
            continue;
        }
        if (event.type == NativeEvent::Type::exposed)
        {
            window->invalidate(nullptr);
            continue;
        }

        // Recorded before queueing, so a later SetCursor acts on the window that this event came
        // from.
        Pointer::seenOver(window);
        MSG message {};
        message.hwnd = window->toHandle();
        message.message = messageFor(event.type);
        // Only the left button's state goes into wParam.
        message.wParam = event.leftButtonHeld ? MK_LBUTTON : 0;
        message.lParam = packPosition(event.x, event.y);
        message.time = static_cast<DWORD>(event.time);
        message.pt = { event.x, event.y };
        queue.push_back(message);
    }
}

bool matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    // With a filter of 0x200..0x202, WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP match and
    // nothing else does; with 0..0, every number matches.
    const bool anyNumber = filterMin == 0 && filterMax == 0;
    return (window == nullptr || message.hwnd == window)
           && (anyNumber || (message.message >= filterMin && message.message <= filterMax));
}
} // namespace

bool MessageQueue::peek(MSG& message, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    readDisplay();
    ShellLauncher::reap();

    // The oldest matching message wins, even when non-matching messages wait in front of it.
    const auto waiting = std::find_if(queue.begin(), queue.end(), [&](const MSG& queued) {
        return matches(queued, window, filterMin, filterMax);
    });
    if (waiting != queue.end())
    {
        message = *waiting;
        // Without remove, the message stays queued and the next peek answers it again.
        if (remove)
            queue.erase(waiting);
        return true;
    }

    // WM_PAINT stays until the window is painted; taking it does not remove it.
    for (Window* candidate : WindowList::all())
    {
        MSG paint {};
        paint.hwnd = candidate->toHandle();
        paint.message = WM_PAINT;
        // Windows are tried in list order, and only the first one that needs painting and passes
        // the filter is answered.
        if (candidate->needsPainting() && matches(paint, window, filterMin, filterMax))
        {
            message = paint;
            return true;
        }
    }
    return false;
}

void MessageQueue::discard(Window& window)
{
    const HWND handle = window.toHandle();
    // Erase-remove, so all of the window's messages go in one pass and the others keep their
    // order.
    queue.erase(std::remove_if(queue.begin(), queue.end(), [handle](const MSG& message) {
                    return message.hwnd == handle;
                }),
                queue.end());
}

} // namespace win32
