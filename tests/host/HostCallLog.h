#pragma once

#include "HostCall.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vsthost
{

// The record of host callbacks. Recording takes no lock and allocates nothing, so it is safe on
// the audio thread and from any thread the plug-in calls from; calls beyond the capacity are
// counted as dropped.
class HostCallLog
{
public:
    explicit HostCallLog (std::size_t capacity = 1 << 16);

    void record (const HostCall& call) noexcept;

    // Everything recorded since the last clear, in order.
    std::vector<HostCall> calls() const;
    std::vector<HostCall> callsWith (VstInt32 opcode) const;
    std::size_t count (VstInt32 opcode) const;
    std::size_t dropped() const;

    // Only while the plug-in makes no calls.
    void clear();

private:
    struct Entry
    {
        HostCall call;
        std::atomic<bool> ready { false };
    };

    const std::size_t capacity;
    std::unique_ptr<Entry[]> entries;
    std::atomic<std::size_t> next { 0 };
};

}
