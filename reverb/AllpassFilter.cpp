#include "AllpassFilter.h"

AllpassFilter::AllpassFilter (int sampleRate, float delayMs, float maxDelayMs, float gainToUse)
    : gain (gainToUse),
      delay (sampleRate, delayMs, maxDelayMs)
{
}

void AllpassFilter::setDelay (float sampleRate, float delayMs)
{
    delay.setDelay (static_cast<int> (sampleRate), delayMs);
}

float AllpassFilter::process (float x)
{
    const float delayed = delay.read();
    const float fed = gain * delayed + x;
    delay.write (fed);
    return delayed - gain * fed;
}
