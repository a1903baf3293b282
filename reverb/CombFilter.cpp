#include "CombFilter.h"

namespace
{
constexpr float dampingCutoffHz = 10000.0f;
}

CombFilter::CombFilter (int sampleRate, float delayMs, float maxDelayMs, float gain)
    : feedbackGain (gain),
      delay (sampleRate, delayMs, maxDelayMs),
      damping (sampleRate, dampingCutoffHz)
{
}

void CombFilter::setDelay (float sampleRate, float delayMs)
{
    delay.setDelay (static_cast<int> (sampleRate), delayMs);
}

float CombFilter::process (float x)
{
    // The output is the delayed sample itself; only what is fed back is damped.
    const float delayed = delay.read();
    delay.write (damping.process (delayed) * feedbackGain.load (std::memory_order_relaxed) + x);
    return delayed;
}
