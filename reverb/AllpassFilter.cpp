/*
 * Builds the section's delay line from a rate and a delay; retuning truncates a fractional rate to
 * an int, so 44100.7 becomes 44100.
 */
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
