#include "FilterLimits.h"

#include <algorithm>

namespace
{
    // The lowest rate gives the reverb networks one slot in every delay line at whole hertz; the
    // highest lies far above any audio rate and keeps those delay lines to a few tens of megabytes.
    constexpr double minSampleRate = 1.0;
    constexpr double maxSampleRate = 1.0e7;

    // JUCE's first-order filters and its Linkwitz-Riley filters both warp their corner with
    // tan (pi * corner / rate): it grows without bound towards half the rate, is infinite there and
    // negative above it, where the filters turn unstable (or, past the rate, fold over to a wrong
    // corner). At this share tan is about 6.3, and the filters are stable and well conditioned. It
    // lies above 15 kHz at 44.1 kHz and above, so the corners of audio rates pass unchanged.
    constexpr double highestCornerShareOfRate = 0.45;

    // A sample near the end of the float range overflows the state sums of a filter to infinity,
    // which then stays in the feedback; this leaves eight orders of magnitude of headroom.
    constexpr float largestSafeInput = 1.0e30f;
}

bool FilterLimits::isUsableSampleRate (double sampleRate)
{
    return sampleRate >= minSampleRate && sampleRate <= maxSampleRate;
}

float FilterLimits::stableCorner (float cornerHz, double sampleRate)
{
    return static_cast<float> (std::min (static_cast<double> (cornerHz), highestCornerShareOfRate * sampleRate));
}

float FilterLimits::safeInput (float sample)
{
    return std::clamp (sample, -largestSafeInput, largestSafeInput);
}
