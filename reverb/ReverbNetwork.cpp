/*
 * Builds one channel's network: four combs whose buffers hold up to 100 ms and two all-passes
 * whose buffers hold up to 20 ms. Each comb's gain is chosen so that its loop decays by 60 dB in
 * the reverb time, and then every delay line's read position is placed. setRt60 recomputes all
 * four comb gains from their delays, so a reverb-time change takes effect on each comb's next
 * feedback write.
 */
#include "ReverbNetwork.h"

#include <cmath>

namespace
{
constexpr float combMaxDelayMs = 100.0f;
constexpr float allpassMaxDelayMs = 20.0f;

// The feedback gain at which a comb's recirculating signal falls by 60 dB in rt60 seconds.
float combGain (float delayMs, float rt60)
{
    // Each trip round the loop scales the signal by the gain, so after rt60 / delay trips it has
    // fallen by 10^-3. For 29.7 ms and 3 s, the exponent is -89.1 / 3000 = -0.0297, giving a gain
    // of about 0.934.
    const double exponent = (-3.0 * static_cast<double> (delayMs)) / (static_cast<double> (rt60) * 1000.0);
    return static_cast<float> (std::pow (10.0, exponent));
}
} // namespace

ReverbNetwork::ReverbNetwork (int sampleRate, float rt60Seconds,
                              float combDelay0, float combDelay1, float combDelay2, float combDelay3,
                              float allpassDelay0, float allpassDelay1,
                              float allpassGain0, float allpassGain1)
    : rt60 (rt60Seconds),
      combs { { CombFilter (sampleRate, combDelay0, combMaxDelayMs, combGain (combDelay0, rt60Seconds)),
                CombFilter (sampleRate, combDelay1, combMaxDelayMs, combGain (combDelay1, rt60Seconds)),
                CombFilter (sampleRate, combDelay2, combMaxDelayMs, combGain (combDelay2, rt60Seconds)),
                CombFilter (sampleRate, combDelay3, combMaxDelayMs, combGain (combDelay3, rt60Seconds)) } },
      allpasses { { AllpassFilter (sampleRate, allpassDelay0, allpassMaxDelayMs, allpassGain0),
                    AllpassFilter (sampleRate, allpassDelay1, allpassMaxDelayMs, allpassGain1) } }
{
    // A delay line reads at its write position until its delay is placed.
    for (auto& comb : combs)
        comb.setDelay (static_cast<float> (sampleRate), comb.getDelayMs());

    allpasses[0].setDelay (static_cast<float> (sampleRate), allpassDelay0);
    allpasses[1].setDelay (static_cast<float> (sampleRate), allpassDelay1);
}

void ReverbNetwork::setRt60 (float seconds)
{
    rt60.store (seconds, std::memory_order_relaxed);

    for (auto& comb : combs)
        comb.setGain (combGain (comb.getDelayMs(), seconds));
}
