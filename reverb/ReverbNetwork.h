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

    // Returns x itself while bypassed, and then no section advances.
    float process (float x)
    {
        if (bypassed.load (std::memory_order_relaxed))
            return x;

        const float scaledInput = x * inputScale;
        float combSum = 0.0f;

        for (auto& comb : combs)
            combSum += comb.process (scaledInput);

        float y = allpasses[0].process (combSum);
        y = allpasses[1].process (y);
        return y * outputScale;
    }

    void setRt60 (float seconds);
    float getRt60() const { return rt60.load (std::memory_order_relaxed); }

    void setBypassed (bool shouldBypass) { bypassed.store (shouldBypass, std::memory_order_relaxed); }
    bool isBypassed() const { return bypassed.load (std::memory_order_relaxed); }

    const CombFilter& getComb (int index) const { return combs[static_cast<size_t> (index)]; }
    const AllpassFilter& getAllpass (int index) const { return allpasses[static_cast<size_t> (index)]; }

private:
    static constexpr float inputScale = 0.125f;
    static constexpr float outputScale = 4.0f;

    std::atomic<float> rt60;
    std::atomic<bool> bypassed { false };
    std::array<CombFilter, numCombs> combs;
    std::array<AllpassFilter, numAllpasses> allpasses;
};
