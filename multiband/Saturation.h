#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The saturation curve of the band and output stages: tanh (k * (x + 0.2 x^3 + 0.06 x^5)), with
// the polynomial built in two steps in double precision, each rounded to single precision.
//
// Everything here is plain arithmetic without branches or library calls, so that the compiler can
// run a loop of it in vector registers.
namespace Saturation
{
    // 0.9 * 0.95 and 0.95 * 0.95, both products taken in single precision.
    inline constexpr float bandDrive = 0.9f * 0.95f;
    inline constexpr float outputDrive = 0.95f * 0.95f;

    template <typename To, typename From>
    To bitsOf (From value) noexcept
    {
        static_assert (sizeof (To) == sizeof (From));
        To result;
        std::memcpy (&result, &value, sizeof result);
        return result;
    }

    // e^t - 1 for 0 <= t <= 20, to double precision: t = k ln2 + r with |r| <= ln2 / 2, then
    // e^t - 1 = 2^k (e^r - 1) + (2^k - 1), which keeps its relative precision down to t = 0.
    inline double exponentialMinusOne (double t) noexcept
    {
        constexpr double log2e = 1.4426950408889634;
        constexpr double ln2High = 0x1.62e42fee00000p-1;   // k * ln2High is exact for the k used here
        constexpr double ln2Low = 0x1.a39ef35793c76p-33;
        constexpr double roundingShift = 0x1.8p52;         // adding it rounds to an integer in the low bits

        const double shifted = t * log2e + roundingShift;
        const double k = shifted - roundingShift;
        const double r = (t - k * ln2High) - k * ln2Low;

        // Taylor series of e^r - 1 up to r^13, far below double rounding for |r| <= ln2 / 2.
        double series = 1.0 / 6227020800.0;
        series = series * r + 1.0 / 479001600.0;
        series = series * r + 1.0 / 39916800.0;
        series = series * r + 1.0 / 3628800.0;
        series = series * r + 1.0 / 362880.0;
        series = series * r + 1.0 / 40320.0;
        series = series * r + 1.0 / 5040.0;
        series = series * r + 1.0 / 720.0;
        series = series * r + 1.0 / 120.0;
        series = series * r + 1.0 / 24.0;
        series = series * r + 1.0 / 6.0;
        series = series * r + 0.5;
        series = series * r + 1.0;
        series = series * r;

        constexpr std::uint64_t shiftedBitsOfZero = 0x4338000000000000u;
        constexpr std::uint64_t exponentBias = 1023;
        const auto scale = bitsOf<double> ((bitsOf<std::uint64_t> (shifted) - shiftedBitsOfZero + exponentBias) << 52);

        return scale * series + (scale - 1.0);
    }

    // tanh of a single-precision value, computed in double precision and rounded once, so the
    // result is tanh rounded to single precision; a NaN stays a NaN and +-infinity gives +-1.
    inline float hyperbolicTangent (float y) noexcept
    {
        constexpr std::uint32_t magnitudeMask = 0x7fffffffu;
        constexpr std::uint32_t infinityBits = 0x7f800000u;
        constexpr std::uint32_t quietNaNBits = 0x7fc00000u;
        constexpr std::uint32_t tenBits = 0x41200000u;   // tanh (10) rounds to 1 already

        // Non-negative floats order like their bit patterns, so |y| is clamped in integers.
        const auto yBits = bitsOf<std::uint32_t> (y);
        const auto magnitude = bitsOf<float> (std::min (yBits & magnitudeMask, tenBits));

        const double e = exponentialMinusOne (2.0 * static_cast<double> (magnitude));
        const auto result = static_cast<float> (std::copysign (e / (e + 2.0), static_cast<double> (y)));
        const auto nanBits = (yBits & magnitudeMask) > infinityBits ? quietNaNBits : 0u;

        return bitsOf<float> (bitsOf<std::uint32_t> (result) | nanBits);
    }

    // x + 0.2 x^3 + 0.06 x^5, built in two steps in double precision, each rounded to single.
    inline float polynomial (float x) noexcept
    {
        // x * x of two floats is exact in double, so x^3 = x^2 * x is rounded once, like pow (x, 3.0),
        // and x^5 differs from pow (x, 5.0) by a rounding far below single precision.
        const double xd = x;
        const double xSquared = xd * xd;
        const double xCubed = xSquared * xd;
        const double xFifth = xSquared * xSquared * xd;

        const auto p = static_cast<float> (xd + static_cast<double> (0.2f) * xCubed);
        return static_cast<float> (static_cast<double> (p) + static_cast<double> (0.06f) * xFifth);
    }

    inline float saturate (float x, float drive) noexcept
    {
        return hyperbolicTangent (polynomial (x) * drive);
    }
}
