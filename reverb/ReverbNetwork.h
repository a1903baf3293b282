#pragma once

#include "AllpassFilter.h"
#include "CombFilter.h"

#include <array>
#include <atomic>

// The reverb of one channel: four damped feedback combs in parallel, then two all-passes in series.
// The reverb time and the pass-through flag are set from the parameter listener's thread while the
// audio thread processes.
class ReverbNetwork
{
public:
    static constexpr int numCombs = 4;
    static constexpr int numAllpasses = 2;

    ReverbNetwork (int sampleRate, float rt60,
                   float combDelay0, float combDelay1, float combDelay2, float combDelay3,
                   float allpassDelay0, float allpassDelay1,
                   float allpassGain0, float allpassGain1);

    float process (float x);

    void setRt60 (float seconds);
    float getRt60() const { return rt60.load (std::memory_order_relaxed); }

    void setBypassed (bool shouldBypass) { bypassed.store (shouldBypass, std::memory_order_relaxed); }
    bool isBypassed() const { return bypassed.load (std::memory_order_relaxed); }

    const CombFilter& getComb (int index) const { return combs[static_cast<size_t> (index)]; }
    const AllpassFilter& getAllpass (int index) const { return allpasses[static_cast<size_t> (index)]; }

private:
    std::atomic<float> rt60;
    std::atomic<bool> bypassed { false };
    std::array<CombFilter, numCombs> combs;
    std::array<AllpassFilter, numAllpasses> allpasses;
};
