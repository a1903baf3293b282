/*
 * Converts millisecond delays to sample counts and sets up the circular buffer. Its length is the
 * maximum delay rounded up. setDelay puts the read index the whole part of the delay behind the
 * write index and keeps the fractional part for read()'s interpolation.
 */
#include "DelayBuffer.h"

#include <cmath>

namespace
{
constexpr double secondsPerMillisecond = 0.001;

// The product of rate and milliseconds is formed in float, scaled to seconds in double and
// brought back to float.
float millisecondsToSamples (int sampleRate, float milliseconds)
{
    const float product = static_cast<float> (sampleRate) * milliseconds;
    return static_cast<float> (static_cast<double> (product) * secondsPerMillisecond);
}
} // namespace

DelayBuffer::DelayBuffer (int sampleRate, float delayMsToUse, float maxDelayMs)
    : length (static_cast<int32_t> (std::ceil (millisecondsToSamples (sampleRate, maxDelayMs)))),
      delayMs (delayMsToUse),
      buffer (new float[static_cast<size_t> (length)]())
{
    const float delaySamples = millisecondsToSamples (sampleRate, delayMs);
    delayFraction = delaySamples - std::floor (delaySamples);
}

void DelayBuffer::setDelay (int sampleRate, float delayMsToUse)
{
    const float delaySamples = millisecondsToSamples (sampleRate, delayMsToUse);
    const float wholeSamples = std::floor (delaySamples);
    delayFraction = delaySamples - wholeSamples;

    // At 44100 Hz, 29.7 ms is about 1309.77 samples; with writeIndex 0 and the 100 ms length of
    // 4410, readIndex goes from -1309 to 3101.
    readIndex = static_cast<int32_t> (static_cast<float> (writeIndex) - wholeSamples);

    if (readIndex < 0)
        readIndex += length;
}
