#include "ListenerGate.h"

#include <thread>

int ListenerGate::enter()
{
    for (;;)
    {
        const unsigned current = epoch.load();
        const int ticket = static_cast<int> (current & 1u);
        listenersInside[static_cast<size_t> (ticket)].fetch_add (1);

        // Counted under the epoch a waiter will see; otherwise count again under the new one.
        if (epoch.load() == current)
            return ticket;

        listenersInside[static_cast<size_t> (ticket)].fetch_sub (1);
    }
}

void ListenerGate::leave (int ticket)
{
    listenersInside[static_cast<size_t> (ticket)].fetch_sub (1);
}

void ListenerGate::waitForEarlierListeners()
{
    const auto earlier = static_cast<size_t> (epoch.fetch_add (1) & 1u);

    while (listenersInside[earlier].load() != 0)
        std::this_thread::yield();
}
