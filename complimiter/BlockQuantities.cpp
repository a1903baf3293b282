#include "BlockQuantities.h"

#include <cmath>

namespace
{
    float valueOf(const CompLimProgram& program, CompLimProgram::Slot slot)
    {
        return program.value[slot].load(std::memory_order_relaxed);
    }

    // exp(-1 / (samples per millisecond x time in milliseconds)), at most 1. A sample rate that is
    // not a positive number gives more than 1 or no number at all, and smoothing with that would
    // drive the gain away from its target without bound; at 1 the gain holds.
    float smoothingCoefficient(double samplesPerMs, double timeMs)
    {
        return std::fmin(static_cast<float>(std::exp(-1.0 / (samplesPerMs * timeMs))), 1.0f);
    }
}

double BlockQuantities::ratio(float ratioValue)
{
    return 19.0 * ratioValue * ratioValue + 1.0;
}

double BlockQuantities::attackTimeMs(float attackValue)
{
    return 199.9 * attackValue * attackValue + 0.1;
}

double BlockQuantities::releaseTimeMs(float releaseValue)
{
    return 2950.0 * releaseValue * releaseValue + 50.0;
}

double BlockQuantities::manualOutputGain(float outputValue)
{
    return std::pow(10.0, (outputValue - 0.5f) * 40.0 * 0.05f);
}

BlockQuantities::BlockQuantities(const CompLimProgram& program, float sampleRate)
{
    const float thresholdValue = valueOf(program, CompLimProgram::threshold);
    const float depthValue = valueOf(program, CompLimProgram::depth);

    const double samplesPerMs = static_cast<double>(sampleRate) * 0.001f;

    threshold = thresholdValue * thresholdValue + 0.01f;

    slope = valueOf(program, CompLimProgram::limiter) > 0.0f
                ? 0.0f
                : static_cast<float>(1.0 / ratio(valueOf(program, CompLimProgram::ratio)));

    attackCoeff = smoothingCoefficient(samplesPerMs, attackTimeMs(valueOf(program, CompLimProgram::attack)));
    releaseCoeff = smoothingCoefficient(samplesPerMs, releaseTimeMs(valueOf(program, CompLimProgram::release)));

    if (valueOf(program, CompLimProgram::autoMakeUp) > 0.0f)
        outputGain = 1.0 / (threshold + (1.0 - threshold) * slope);
    else
        outputGain = manualOutputGain(valueOf(program, CompLimProgram::output));

    const float remaining = 1.0f - depthValue;
    depthFactor = remaining * remaining;
}
