/*
 * Checks the values BlockQuantities derives from a CompLimProgram and a sample rate for each
 * block. These are a linear threshold, a slope that is the reciprocal of the ratio, one-pole
 * attack and release coefficients, an output gain and a depth factor. Every test starts from
 * setDefaults() and changes only the slots it names through set(), then builds a fresh
 * BlockQuantities to read the result.
 */
#include "BlockQuantities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The one-pole coefficient of a smoother with the given time constant.
    double coefficientFor(double sampleRate, double milliseconds)
    {
        // The time constant is counted in samples, so the same milliseconds give a coefficient
        // closer to 1 at a higher rate. At 44100 Hz, 6.58 ms is about 290 samples, and exp(-1/290)
        // ≈ 0.99656.
        return std::exp(-1.0 / (sampleRate / 1000.0 * milliseconds));
    }

    double decibelsToGain(double decibels)
    {
        // Decibels to linear amplitude: +5.2 dB gives about 1.8197, the default output gain below.
        return std::pow(10.0, decibels / 20.0);
    }

    struct DefaultProgram : ::testing::Test
    {
        DefaultProgram() { program.setDefaults(); }

        // Each BlockQuantities reads the program when it is constructed, so a set() affects only
        // quantities built after it.
        void set(CompLimProgram::Slot slot, float value) { program.value[slot].store(value); }

        CompLimProgram program;
    };
}

TEST_F(DefaultProgram, QuantitiesAt44100)
{
    const BlockQuantities q(program, 44100.0f);

    EXPECT_NEAR(q.threshold, 0.26f, 1e-7);
    // The default ratio is 5.75:1, and the slope is its reciprocal.
    EXPECT_NEAR(q.slope, 1.0 / 5.75, 1e-7);
    // 0.996558 and 0.999890 are coefficientFor(44100, t) with t near 6.6 ms and 206 ms, the attack
    // and release the editor reads out for the default program.
    EXPECT_NEAR(q.attackCoeff, 0.996558, 1e-6);
    EXPECT_NEAR(q.releaseCoeff, 0.999890, 1e-6);
    // 20·log10(1.8197) ≈ 5.2 dB.
    EXPECT_NEAR(q.outputGain, 1.8197, 1e-4);
    EXPECT_EQ(q.depthFactor, 1.0f);
}

// Each control at the ends of its range, against what it means: levels, ratios, times, decibels.
TEST_F(DefaultProgram, ControlsSpanTheirRanges)
{
    set(CompLimProgram::threshold, 0.0f);
    // Control values 0 and 1 map to 0.01 and 1.01, so the linear threshold never reaches 0.
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).threshold, 0.01, 1e-7) << "-40 dB";
    set(CompLimProgram::threshold, 1.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).threshold, 1.01, 1e-7) << "+0.09 dB";

    set(CompLimProgram::ratio, 0.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).slope, 1.0, 1e-7) << "1:1";
    set(CompLimProgram::ratio, 1.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).slope, 1.0 / 20.0, 1e-7) << "20:1";

    set(CompLimProgram::attack, 0.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).attackCoeff, coefficientFor(44100.0, 0.1), 1e-6);
    set(CompLimProgram::attack, 1.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).attackCoeff, coefficientFor(44100.0, 200.0), 1e-7);
    // The same control value gives a different coefficient at 96000 Hz, because the 200 ms span
    // more samples.
    EXPECT_NEAR(BlockQuantities(program, 96000.0f).attackCoeff, coefficientFor(96000.0, 200.0), 1e-7);

    set(CompLimProgram::release, 0.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).releaseCoeff, coefficientFor(44100.0, 50.0), 1e-7);
    set(CompLimProgram::release, 1.0f);
    EXPECT_NEAR(BlockQuantities(program, 48000.0f).releaseCoeff, coefficientFor(48000.0, 3000.0), 1e-7);

    set(CompLimProgram::output, 0.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).outputGain, decibelsToGain(-20.0), 1e-6);
    set(CompLimProgram::output, 1.0f);
    EXPECT_NEAR(BlockQuantities(program, 44100.0f).outputGain, decibelsToGain(20.0), 1e-5);

    set(CompLimProgram::depth, 0.5f);
    // Depth values 0, 0.5 and 1 give factors 1, 0.25 and 0, so the factor falls faster than
    // linearly.
    EXPECT_EQ(BlockQuantities(program, 44100.0f).depthFactor, 0.25f);
    set(CompLimProgram::depth, 1.0f);
    EXPECT_EQ(BlockQuantities(program, 44100.0f).depthFactor, 0.0f);
}

TEST_F(DefaultProgram, LimiterMakesTheSlopeZero)
{
    set(CompLimProgram::limiter, 1.0f);
    // The limiter forces slope 0 whatever Ratio holds.
    EXPECT_EQ(BlockQuantities(program, 44100.0f).slope, 0.0f);

    set(CompLimProgram::limiter, 0.0f);
    EXPECT_GT(BlockQuantities(program, 44100.0f).slope, 0.0f);
}

// Auto make-up is the inverse of the static curve's gain at a peak of 1.0, whatever Output says.
TEST_F(DefaultProgram, AutoMakeUpInvertsTheCurveAtFullScale)
{
    set(CompLimProgram::autoMakeUp, 1.0f);
    set(CompLimProgram::output, 0.0f);

    const BlockQuantities compressing(program, 44100.0f);
    // 0.388696 is the default curve's gain at a peak of 1.0, the gain the block routine settles at
    // for full-scale input; Output at 0 (-20 dB) is ignored.
    EXPECT_NEAR(compressing.outputGain, 1.0 / 0.388696, 1e-5);

    set(CompLimProgram::limiter, 1.0f);
    const BlockQuantities limiting(program, 44100.0f);
    // With slope 0 the curve's gain at a peak of 1.0 equals the threshold, so the make-up is
    // exactly its reciprocal.
    EXPECT_NEAR(limiting.outputGain, 1.0 / limiting.threshold, 1e-9);
}
