/*
 * Builds a comb whose damping low-pass is fixed at 10 kHz, and re-places its delay with the given
 * rate truncated to whole hertz.
 */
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
