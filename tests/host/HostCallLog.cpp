/*
 * Keeps a log of host callbacks without locks or allocation. record claims a slot with an atomic
 * counter, copies the call in and publishes it with a release flag. Readers cap the counter at
 * capacity and copy only published entries. The counter keeps rising past capacity, and that
 * excess is the dropped count.
 */
#include "HostCallLog.h"

#include <algorithm>

namespace vsthost
{

HostCallLog::HostCallLog (std::size_t capacityToUse)
    : capacity (capacityToUse), entries (new Entry[capacityToUse])
{
}

void HostCallLog::record (const HostCall& call) noexcept
{
    // fetch_add gives each caller, on any thread, its own slot, so concurrent records never write
    // the same entry.
    const auto slot = next.fetch_add (1, std::memory_order_relaxed);

    if (slot >= capacity)
        return;

    entries[slot].call = call;
    // The release store pairs with the acquire load in calls, so a reader that sees ready also
    // sees the copied call.
    entries[slot].ready.store (true, std::memory_order_release);
}

std::vector<HostCall> HostCallLog::calls() const
{
    const auto used = std::min (next.load (std::memory_order_relaxed), capacity);
    std::vector<HostCall> result;
    result.reserve (used);

    for (std::size_t i = 0; i < used; ++i)
        if (entries[i].ready.load (std::memory_order_acquire))
            result.push_back (entries[i].call);

    return result;
}

std::vector<HostCall> HostCallLog::callsWith (VstInt32 opcode) const
{
    auto result = calls();
    result.erase (std::remove_if (result.begin(), result.end(),
                                  [opcode] (const HostCall& c) { return c.opcode != opcode; }),
                  result.end());
    return result;
}

std::size_t HostCallLog::count (VstInt32 opcode) const
{
    return callsWith (opcode).size();
}

std::size_t HostCallLog::dropped() const
{
    const auto total = next.load (std::memory_order_relaxed);
    // For example, capacity 4 with 6 records gives a total of 6, and 2 are dropped.
    return total > capacity ? total - capacity : 0;
}

void HostCallLog::clear()
{
    const auto used = std::min (next.load (std::memory_order_relaxed), capacity);

    for (std::size_t i = 0; i < used; ++i)
        entries[i].ready.store (false, std::memory_order_relaxed);

    // The flags are reset before the counter, so records made after clear start again at slot 0
    // and show no stale entries.
    next.store (0, std::memory_order_relaxed);
}

}
