#pragma once

#include "DelayBuffer.h"
#include "OnePoleLowpass.h"

#include <atomic>

// Feedback comb with a damping low-pass in its feedback path. The feedback gain is set from the
// parameter listener's thread while the audio thread processes.
class CombFilter
{
public:
    CombFilter (int sampleRate, float delayMs, float maxDelayMs, float gain);

    void setGain (float gain) { feedbackGain.store (gain, std::memory_order_relaxed); }
    float getGain() const { return feedbackGain.load (std::memory_order_relaxed); }

    float getDelayMs() const { return delay.getDelayMs(); }
    void setDelay (float sampleRate, float delayMs);

    // The output is the delayed sample itself; only what is fed back is damped.
    float process (float x)
    {
        const float delayed = delay.read();
        delay.write (damping.process (delayed) * feedbackGain.load (std::memory_order_relaxed) + x);
        return delayed;
    }

    const DelayBuffer& getDelayLine() const { return delay; }

private:
    std::atomic<float> feedbackGain;
    DelayBuffer delay;
    OnePoleLowpass damping;
};
