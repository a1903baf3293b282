#pragma once

#include <cmath>

// The saturation curve of the band and output stages: tanh (k * (x + 0.2 x^3 + 0.06 x^5)), with
// the polynomial built in two steps in double precision, each rounded to single precision.
namespace Saturation
{
    // 0.9 * 0.95 and 0.95 * 0.95, both products taken in single precision.
    inline constexpr float bandDrive = 0.9f * 0.95f;
    inline constexpr float outputDrive = 0.95f * 0.95f;

    inline float saturate (float x, float drive) noexcept
    {
        // x * x of two floats is exact in double, so x^3 = x^2 * x is rounded once, like pow (x, 3.0),
        // and x^5 differs from pow (x, 5.0) by a rounding far below single precision.
        const double xd = x;
        const double xSquared = xd * xd;
        const double xCubed = xSquared * xd;
        const double xFifth = xSquared * xSquared * xd;

        const auto p = static_cast<float> (xd + static_cast<double> (0.2f) * xCubed);
        const auto q = static_cast<float> (static_cast<double> (p) + static_cast<double> (0.06f) * xFifth);

        return std::tanh (q * drive);
    }
}
