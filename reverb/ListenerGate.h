#pragma once

#include <array>
#include <atomic>

// Lets parameter listeners use objects that another thread may replace, without a lock on the
// listeners' side. A listener stays inside the gate while it uses the objects; the replacing thread
// publishes the new objects first and then waits for every listener that entered before, which is
// the only kind that can still hold the old ones. Later listeners never delay it.
class ListenerGate
{
public:
    // Returns the ticket to hand to leave.
    int enter();
    void leave (int ticket);

    // Call after publishing the new objects; afterwards the old ones can be destroyed.
    void waitForEarlierListeners();

private:
    std::atomic<unsigned> epoch { 0 };
    std::array<std::atomic<int>, 2> listenersInside {};
};
