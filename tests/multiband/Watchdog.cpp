/*
 * A watcher thread waits on the mutex for the destructor to set finished and signal; if the limit
 * passes first, it prints what and aborts the whole process.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

Watchdog::Watchdog (std::chrono::seconds limit, std::string what)
    : thread ([this, limit, what = std::move (what)] { watch (limit, what); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        finished = true;
    }

    finishedInTime.notify_one();
    thread.join();
}

void Watchdog::watch (std::chrono::seconds limit, const std::string& what)
{
    std::unique_lock<std::mutex> lock (mutex);

    // The predicate covers spurious wakeups and a notify sent before this wait began.
    if (! finishedInTime.wait_for (lock, limit, [this] { return finished; }))
    {
        std::fprintf (stderr, "%s did not finish within %d s\n", what.c_str(), static_cast<int> (limit.count()));
        std::abort();
    }
}
