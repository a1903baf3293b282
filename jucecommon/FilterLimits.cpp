#include "FilterLimits.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The lowest rate gives the reverb networks one slot in every delay line at whole hertz; the
    // highest lies far above any audio rate and keeps those delay lines to a few tens of megabytes.
    constexpr double minSampleRate = 1.0;
    constexpr double maxSampleRate = 1.0e7;

    // JUCE's first-order filters and its Linkwitz-Riley filters both warp their corner with
    // tan (pi * corner / rate): it grows without bound towards half the rate, is infinite there and
    // negative above it, where the filters turn unstable (or, past the rate, fold over to a wrong
    // corner). Just below half the rate they still run finite: the filter-limit tests
    // (tests/multiband/MultiBandCompressorTest.cpp) run both kinds at 0.4985 times the rate, where
    // tan is above 200, at 8 kHz and at 22.05 kHz. At the share below tan is about 32, and every
    // corner under it reaches the filters unchanged, which at 32 kHz and above is every value the
    // plug-ins use.
    constexpr double highestCornerShareOfRate = 0.49;

    // A sample near the end of the float range overflows the state sums of a filter to infinity,
    // which then stays in the feedback; this leaves eight orders of magnitude of headroom. A sample
    // that is not finite would do the same, and carries no level to keep: it enters as silence.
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
    return std::isfinite (sample) ? std::clamp (sample, -largestSafeInput, largestSafeInput) : 0.0f;
}
