/*
 * Unit tests for the reverb's parts and the network they form: the fractional delay line, the
 * one-pole low-pass, the comb and allpass filters, and a ReverbNetwork with four combs and two
 * allpasses. Expected values are traced from delays in milliseconds at each sample rate. Helpers
 * build a network with fixed delays and feed it a unit impulse. Floats are compared by bit pattern
 * so that pass-through of NaN, infinity and -0 can be checked exactly.
 */
#include "AllpassFilter.h"
#include "CombFilter.h"
#include "DelayBuffer.h"
#include "OnePoleLowpass.h"
#include "ReverbNetwork.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <algorithm>
#include <random>
#include <vector>

namespace
{
// In milliseconds: at 44100 Hz comb 0 is 0.0297 × 44100 = 1309.77 samples.
constexpr std::array<float, 4> combDelays { 29.7f, 37.1f, 41.1f, 43.7f };
// In milliseconds: 5 ms is 220.5 samples at 44100 Hz and exactly 240 at 48000 Hz.
constexpr std::array<float, 2> allpassDelays { 5.0f, 1.7f };

// Every network here shares these delays; only the rate and rt60 vary.
ReverbNetwork makeNetwork (int sampleRate, float rt60 = 3.0f)
{
    return ReverbNetwork (sampleRate, rt60, combDelays[0], combDelays[1], combDelays[2], combDelays[3],
                          allpassDelays[0], allpassDelays[1], 0.707f, 0.5f);
}

// Sends 1 followed by zeros. It also advances the network's state, which PassThroughHoldsTheTail
// uses to build up a tail before bypassing.
std::vector<float> impulseResponse (ReverbNetwork& network, int numSamples)
{
    std::vector<float> out;
    for (int i = 0; i < numSamples; ++i)
        out.push_back (network.process (i == 0 ? 1.0f : 0.0f));
    return out;
}

// Compares representations: NaN never equals itself as a float, and -0.0f == 0.0f would hide a
// lost sign.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

// Reads before each write of 1, 2, 3, ...: the result is the input delayed by whole + fraction
// samples, blended linearly, also when the read position wraps from the last slot to slot 0.
TEST (DelayBuffer, ReadsTheFractionallyDelayedInputAcrossTheWrap)
{
    struct Case { float delayMs; int whole; float fraction; };
    // Example for 2.5 ms: whole 2 and fraction 0.5, so at n = 3 the expected value is 0.5 ×
    // input(1) + 0.5 × input(0) = 1.5.
    for (const auto c : { Case { 2.5f, 2, 0.5f }, Case { 2.0f, 2, 0.0f }, Case { 3.25f, 3, 0.25f } })
    {
        SCOPED_TRACE (c.delayMs);
        // A length of 4 at 1000 Hz, so 13 samples take the read and write slots around the buffer
        // three times.
        DelayBuffer line (1000, c.delayMs, 4.0f);
        line.setDelay (1000, c.delayMs);
        ASSERT_EQ (line.getLength(), 4);

        // Negative n stands for the zeros the line holds before its first write.
        auto input = [] (int n) { return n < 0 ? 0.0f : static_cast<float> (n + 1); };
        for (int n = 0; n < 13; ++n)
        {
            const float expected = (1.0f - c.fraction) * input (n - c.whole) + c.fraction * input (n - c.whole - 1);
            EXPECT_FLOAT_EQ (line.read(), expected) << "sample " << n;
            line.write (input (n));
        }
    }
}

TEST (DelayBuffer, SetDelayKeepsTheConstructionDelay)
{
    DelayBuffer line (1000, 2.5f, 4.0f);
    // The read slot moves to 4 − 1 = 3 for the 1 ms delay, while getDelayMs still reports the 2.5
    // ms given at construction.
    line.setDelay (1000, 1.0f);
    EXPECT_EQ (line.getDelayMs(), 2.5f);
    EXPECT_EQ (line.getReadIndex(), 3);
}

// c is read back from the first two outputs for a step input: (c + 1) and (c + 1)(1 - c).
TEST (OnePoleLowpass, CoefficientForTheCombDampingAtCommonRates)
{
    struct Case { int rate; float coefficient; };
    for (const auto c : { Case { 44100, -0.2927f }, Case { 48000, -0.3158f }, Case { 96000, -0.5314f } })
    {
        SCOPED_TRACE (c.rate);
        OnePoleLowpass lowpass (c.rate, 10000.0f);
        const float first = lowpass.process (1.0f);
        const float second = lowpass.process (1.0f);
        // Because 1 − c = 2 − first, the second output (c + 1)(1 − c) equals first × (2 − first).
        // At 48000 Hz, first is 0.6842.
        EXPECT_NEAR (first - 1.0f, c.coefficient, 1e-4f);
        EXPECT_NEAR (second, first * (2.0f - first), 1e-6f);
    }
}

// 10 ms at 44100 Hz is exactly 441 samples. The output is the delayed sample undamped; only the
// fed-back sample goes through the low-pass (c = -0.2927) and the gain.
TEST (CombFilter, DampsOnlyTheFeedbackPath)
{
    CombFilter comb (44100, 10.0f, 100.0f, 0.5f);
    comb.setDelay (44100.9f, 10.0f);

    std::vector<float> out;
    for (int i = 0; i < 900; ++i)
        out.push_back (comb.process (i == 0 ? 1.0f : 0.0f));

    EXPECT_EQ (out[440], 0.0f);
    // After exactly one 441-sample delay the impulse shows alone and undamped.
    EXPECT_EQ (out[441], 1.0f);
    EXPECT_EQ (out[442], 0.0f);
    // The second pass is gain 0.5 times the low-pass's first term 1 + c = 0.7073. One sample later
    // the low-pass's next term adds the factor −c = 0.2927.
    EXPECT_NEAR (out[882], 0.5f * 0.7073f, 1e-4f);
    EXPECT_NEAR (out[883], 0.5f * 0.7073f * 0.2927f, 1e-4f);
}

TEST (AllpassFilter, ImpulseResponseKeepsTheEnergy)
{
    AllpassFilter allpass (44100, 10.0f, 20.0f, 0.5f);
    allpass.setDelay (44100.0f, 10.0f);

    double energy = 0.0;
    std::vector<float> out;
    for (int i = 0; i < 44100; ++i)
    {
        out.push_back (allpass.process (i == 0 ? 1.0f : 0.0f));
        energy += static_cast<double> (out.back()) * out.back();
    }

    // The output is −g at 0, then 1 − g² = 0.75 one delay later, then 0.75 × g = 0.375. The energy
    // is 0.25 + 0.5625 / (1 − 0.25) = 1.
    EXPECT_EQ (out[0], -0.5f);
    EXPECT_EQ (out[441], 0.75f);
    EXPECT_EQ (out[882], 0.375f);
    EXPECT_NEAR (energy, 1.0, 1e-6);
}

// Lengths, read slots and fractional delays of every delay line right after construction.
TEST (ReverbNetwork, DerivedLengthsAndDelaysAtCommonRates)
{
    struct Case
    {
        int rate;
        int combLength;
        std::array<double, 4> combSamples;
        int allpassLength;
        std::array<double, 2> allpassSamples;
    };
    // Comb lines hold 100 ms (4410 samples at 44100 Hz) and allpass lines hold 20 ms (882
    // samples); both scale with the rate.
    const Case cases[] = {
        { 44100, 4410, { 1309.77, 1636.11, 1812.51, 1927.17 }, 882, { 220.5, 74.97 } },
        { 48000, 4800, { 1425.6, 1780.8, 1972.8, 2097.6 }, 960, { 240.0, 81.6 } },
        { 96000, 9600, { 2851.2, 3561.6, 3945.6, 4195.2 }, 1920, { 480.0, 163.2 } },
    };

    // Write slot 0 right after construction, with the read slot whole samples behind it and
    // wrapped: comb 0 at 44100 Hz gives 4410 − 1309 = 3101.
    auto expectLine = [] (const DelayBuffer& line, int length, double samples)
    {
        const double whole = std::floor (samples);
        EXPECT_EQ (line.getLength(), length);
        EXPECT_EQ (line.getWriteIndex(), 0);
        EXPECT_EQ (line.getReadIndex(), length - static_cast<int> (whole));
        EXPECT_NEAR (line.getDelayFraction(), samples - whole, 1e-3);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto network = makeNetwork (c.rate);
        for (int k = 0; k < 4; ++k)
            expectLine (network.getComb (k).getDelayLine(), c.combLength, c.combSamples[static_cast<size_t> (k)]);
        for (int k = 0; k < 2; ++k)
            expectLine (network.getAllpass (k).getDelayLine(), c.allpassLength, c.allpassSamples[static_cast<size_t> (k)]);
    }

    const auto at44100 = makeNetwork (44100);
    EXPECT_EQ (at44100.getComb (0).getDelayLine().getReadIndex(), 3101);
    // 4410 − 1927 = 2483; the allpasses give 882 − 220 = 662 and 882 − 74 = 808.
    EXPECT_EQ (at44100.getComb (3).getDelayLine().getReadIndex(), 2483);
    EXPECT_EQ (at44100.getAllpass (0).getDelayLine().getReadIndex(), 662);
    EXPECT_EQ (at44100.getAllpass (1).getDelayLine().getReadIndex(), 808);

    const auto at48000 = makeNetwork (48000);
    // 240 samples exactly, so the fraction must be exactly zero, not merely near it.
    EXPECT_EQ (at48000.getAllpass (0).getDelayLine().getDelayFraction(), 0.0f);
}

TEST (ReverbNetwork, CombGainsFollowTheReverbTime)
{
    struct Case { float rt60; std::array<float, 4> gains; };
    // The expected gains equal 10^(−3 × delay / rt60). For comb 0 at 3 s that is 10^(−0.0297) =
    // 0.9339; at 0.125 s it is 10^(−0.7128) = 0.1937.
    const Case cases[] = {
        { 15.0f, { 0.9864f, 0.9831f, 0.9813f, 0.9801f } },
        { 0.125f, { 0.1937f, 0.1287f, 0.1032f, 0.0894f } },
        { 3.0f, { 0.9339f, 0.9181f, 0.9097f, 0.9043f } },
    };

    auto expectGains = [] (const ReverbNetwork& network, const std::array<float, 4>& gains)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (network.getComb (k).getGain(), gains[static_cast<size_t> (k)], 5e-5f) << "comb " << k;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rt60);
        expectGains (makeNetwork (44100, c.rt60), c.gains);
    }

    // One network retuned through setRt60 must reach the same gains as freshly built ones, going
    // from 15 s down to 0.125 s and back to 3 s.
    auto network = makeNetwork (44100);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rt60);
        network.setRt60 (c.rt60);
        EXPECT_EQ (network.getRt60(), c.rt60);
        expectGains (network, c.gains);
    }
}

TEST (ReverbNetwork, ImpulseReachesTheOutputAfterTheFirstCombDelay)
{
    auto network = makeNetwork (44100);
    const auto out = impulseResponse (network, 1310);

    // Nothing may reach the output before the shortest comb delay of 1309.77 samples.
    for (int i = 0; i < 1309; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], 0.0f) << "sample " << i;

    // At sample 1309 the linear blend weighs input(0) by 1 − 0.77002, times the constant factors
    // listed here.
    EXPECT_NEAR (out[1309], 4.0f * 0.5f * 0.707f * 0.125f * (1.0f - 0.77002f), 2e-6f);
}

// While bypassed the network returns its input bit for bit and holds its tail; afterwards the tail
// continues exactly where it stopped.
TEST (ReverbNetwork, PassThroughHoldsTheTail)
{
    auto network = makeNetwork (48000);
    // The reference is never bypassed but is also not run during the bypass. Matching it
    // afterwards shows the bypassed network's state was frozen, neither advanced nor fed the
    // passed-through input.
    auto reference = makeNetwork (48000);
    impulseResponse (network, 3000);
    impulseResponse (reference, 3000);

    network.setBypassed (true);
    EXPECT_TRUE (network.isBypassed());

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-3.0f, 3.0f);
    // A denormal, negative zero, infinity, NaN and a large value must all come back bit for bit.
    for (const float x : { 1.0e-40f, -0.0f, std::numeric_limits<float>::infinity(), std::nanf ("1"), 1234.5f })
        EXPECT_EQ (bitsOf (network.process (x)), bitsOf (x));
    for (int i = 0; i < 5000; ++i)
    {
        const float x = noise (random);
        ASSERT_EQ (bitsOf (network.process (x)), bitsOf (x));
    }

    network.setBypassed (false);
    float peak = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        const float resumed = network.process (0.0f);
        ASSERT_EQ (resumed, reference.process (0.0f)) << "sample " << i;
        peak = std::max (peak, std::fabs (resumed));
    }
    // The peak shows there was a tail to hold, so the match is not just two silent outputs.
    EXPECT_GT (peak, 1e-3f);
}
