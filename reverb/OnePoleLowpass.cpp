/*
 * Turns a cutoff into the filter coefficient c = sqrt(b² - 1) - b, where b = 2 - cos(2π fc / fs);
 * at 10 kHz and 44100 Hz, b ≈ 1.854 and c ≈ -0.293.
 */
#include "OnePoleLowpass.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

float coefficientFor (int sampleRate, float cutoff)
{
    const auto b = static_cast<float> (2.0 - std::cos (twoPi * static_cast<double> (cutoff) / static_cast<double> (sampleRate)));
    const float bSquared = b * b;
    return static_cast<float> (std::sqrt (static_cast<double> (bSquared) - 1.0) - static_cast<double> (b));
}
} // namespace

OnePoleLowpass::OnePoleLowpass (int sampleRate, float cutoff)
    : coefficient (coefficientFor (sampleRate, cutoff))
{
}
