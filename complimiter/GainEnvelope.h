#pragma once

#include <atomic>

// The smoothed linear gain factor that the block routine applies and the editor shows.
class GainEnvelope
{
public:
    virtual ~GainEnvelope() = default;

    std::atomic<float> gain{0.0f};
};

static_assert(std::atomic<float>::is_always_lock_free, "the gain must be lock-free");
