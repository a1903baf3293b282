/*
 * Wraps a delay line in an all-pass section whose single gain sets both the feedback written into
 * the line and the part subtracted from its output.
 */
#pragma once

#include "DelayBuffer.h"

// Schroeder all-pass section on a delay line.
class AllpassFilter
{
public:
    AllpassFilter (int sampleRate, float delayMs, float maxDelayMs, float gain);

    void setDelay (float sampleRate, float delayMs);

    float process (float x)
    {
        const float delayed = delay.read();
        const float fed = gain * delayed + x;
        delay.write (fed);
        // If the read gives 0, with gain 0.5 and input 1, then 1 is written and -0.5 returned.
        return delayed - gain * fed;
    }

    const DelayBuffer& getDelayLine() const { return delay; }

private:
    float gain;
    DelayBuffer delay;
};
