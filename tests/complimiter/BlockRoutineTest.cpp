/*
 * Drives CompLimEffect::processStereo with constant or synthetic stereo blocks. It then checks the
 * samples, the envelope gain, the linear threshold and the input and output peak meters the call
 * leaves behind. StereoBlock owns the channel vectors and exposes the raw pointer arrays a host
 * passes in. The fixture writes slots of the effect's current program and runs blocks through the
 * replacing call. settle() and settleFromAbove() bring the envelope to a steady state before a
 * reading. Tests that compare two results use two separate effects, each with its own gain and
 * meters.
 */
#include "CompLimEffect.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // Answers every host request with 0.
    VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
    {
        return 0;
    }

    // Two input and two output channels of one block, addressed the way a host hands them over.
    struct StereoBlock
    {
        // Inputs and outputs get separate start levels, so the accumulating call has something to
        // add onto.
        StereoBlock(int frames, float inputLevel, float outputLevel = 0.0f)
            : in{std::vector<float>(frames, inputLevel), std::vector<float>(frames, inputLevel)},
              out{std::vector<float>(frames, outputLevel), std::vector<float>(frames, outputLevel)}
        {
        }

        int frames() const { return static_cast<int>(in[0].size()); }

        std::vector<float> in[2];
        std::vector<float> out[2];
        // Declared after the vectors, so member initialisation order guarantees the vectors exist
        // when their data pointers are taken.
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
    };

    struct BlockRoutine : ::testing::Test
    {
        void set(CompLimProgram::Slot slot, float value)
        {
            // Writes into the program the effect currently uses, so the next processed block sees
            // the value.
            effect.programs[effect.currentProgram.load()].value[slot].store(value);
        }

        void processReplacing(StereoBlock& block)
        {
            // The final true selects the replacing call, which overwrites the outputs instead of
            // adding to them.
            effect.processStereo(block.inputs, block.outputs, block.frames(), true);
        }

        // Runs a constant level through the effect for the given time, in blocks of 512.
        float settle(float level, double seconds)
        {
            StereoBlock block(512, level);
            // The block count rounds down and adds one, so at least the given time passes. At
            // 44100 Hz, 3 s is 258.4 blocks of 512, which becomes 259.
            const int blocks = static_cast<int>(seconds * effect.getSampleRate() / block.frames()) + 1;
            for (int n = 0; n < blocks; ++n)
            {
                block = StereoBlock(512, level);
                processReplacing(block);
            }
            // The last left-channel sample, the most settled one.
            return block.out[0].back();
        }

        // The gain is held in single precision, so a slow approach from below stalls a little short
        // of its target; these tests reach the level from a quieter one, with the attack time.
        float settleFromAbove(float level)
        {
            // 0.01 for 3 s lets the gain recover close to 1 first, so the following second at the
            // target level falls onto it.
            settle(0.01f, 3.0);
            return settle(level, 1.0);
        }

        float gain() const { return effect.envelope.gain.load(); }

        CompLimEffect effect{silentHost};
    };
}

TEST_F(BlockRoutine, FullScaleInputSettlesAtTheStaticCurve)
{
    struct Case
    {
        float softclip;
        float expectedOutput;
    };
    // Gain 0.38870 times the default output gain 1.8197 gives 0.70731; with the soft clip on,
    // 0.60899 is tanh(0.70731).
    for (const Case c : {Case{0.0f, 0.70731f}, Case{1.0f, 0.60899f}})
    {
        set(CompLimProgram::softclip, c.softclip);
        const float output = settleFromAbove(1.0f);
        EXPECT_NEAR(gain(), 0.38870f, 1e-5);
        EXPECT_NEAR(output, c.expectedOutput, 1e-5) << "softclip " << c.softclip;
    }
}

TEST_F(BlockRoutine, BelowThresholdOnlyTheOutputGainApplies)
{
    set(CompLimProgram::softclip, 0.0f);
    // 0.2 lies below the 0.26 default threshold, so only the 1.8197 output gain applies; the
    // tolerance is relative to the expected level.
    EXPECT_NEAR(settle(0.2f, 5.0), 0.2f * 1.8197f, 3e-4 * 0.2f * 1.8197f);
    EXPECT_NEAR(gain(), 1.0f, 3e-4);
}

// Right after construction the gain is 0 and rises with the release time towards 1.
TEST_F(BlockRoutine, FadesInAfterConstruction)
{
    set(CompLimProgram::softclip, 0.0f);
    // 6300 samples with the 206 ms default release give 0.99989^6300 ≈ 0.5, which is why the gain
    // ends near 0.5.
    StereoBlock block(6300, 0.1f);
    processReplacing(block);

    const float firstOutput = block.out[0][0];
    EXPECT_GT(firstOutput, 0.0f);
    // After one sample the gain is about 1 − 0.99989 ≈ 0.00011, well under the 0.001 bound.
    EXPECT_LT(firstOutput, 0.1f * 1.8197f * 0.001f);
    for (int i = 1; i < block.frames(); ++i)
        ASSERT_GT(block.out[0][i], block.out[0][i - 1]) << "at sample " << i;
    EXPECT_NEAR(gain(), 0.5f, 0.01f);
}

TEST_F(BlockRoutine, InactivePassesTheSignalUntouched)
{
    // Moves the gain and meters away from their start values, so an unchanged reading afterwards
    // means something.
    settle(0.5f, 0.1);
    set(CompLimProgram::active, 0.0f);
    set(CompLimProgram::threshold, 1.0f);
    const float gainBefore = gain();
    // Threshold was just set to 1, but thresholdLin still holds the old value until a block is
    // processed.
    const float thresholdBefore = effect.thresholdLin.load();
    effect.inputPeak.store(0.0f);
    effect.outputPeak.store(0.0f);

    // Replacing copies input to output; accumulating adds the input to the 0.25 already in the
    // outputs.
    for (const bool replacing : {true, false})
    {
        StereoBlock block(64, 0.0f, 0.25f);
        for (int i = 0; i < block.frames(); ++i)
        {
            block.in[0][i] = 0.9f * std::sin(0.3f * i);
            block.in[1][i] = -1.7f * std::cos(0.11f * i);
        }
        // Only the vectors of this copy are compared.
        const StereoBlock original = block;

        effect.processStereo(block.inputs, block.outputs, block.frames(), replacing);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.frames(); ++i)
            {
                const float expected = replacing ? original.in[ch][i] : 0.25f + original.in[ch][i];
                // Exact equality: bypass applies no gain, only the one addition in the
                // accumulating case.
                ASSERT_EQ(block.out[ch][i], expected) << "replacing " << replacing << " ch " << ch << " i " << i;
                ASSERT_EQ(block.in[ch][i], original.in[ch][i]);
            }
    }
    // While bypassed, the gain and threshold stay put but the meters still follow. The -1.7 cosine
    // lifts the input peak above 1.6, and the output peak equals it.
    EXPECT_EQ(gain(), gainBefore);
    EXPECT_EQ(effect.thresholdLin.load(), thresholdBefore);
    EXPECT_GT(effect.inputPeak.load(), 1.6f);
    EXPECT_EQ(effect.outputPeak.load(), effect.inputPeak.load());
}

// Only exactly 0.0 bypasses: a negative Active value still processes.
TEST_F(BlockRoutine, AnyActiveValueOtherThanZeroProcesses)
{
    set(CompLimProgram::active, -1.0f);
    StereoBlock block(16, 0.5f);
    processReplacing(block);
    EXPECT_NE(block.out[0][0], 0.5f);
    // thresholdLin has moved to the default 0.26, which shows the block took the processing path.
    EXPECT_NEAR(effect.thresholdLin.load(), 0.26f, 1e-7);
}

TEST_F(BlockRoutine, LimiterWithAutoMakeUpBringsSteadyLevelsToFullScale)
{
    set(CompLimProgram::limiter, 1.0f);
    set(CompLimProgram::autoMakeUp, 1.0f);
    set(CompLimProgram::softclip, 0.0f);
    // 0.3 is above the 0.26 threshold too, so the limiter holds every level at the threshold and
    // the 1/threshold make-up lifts it to 1.0.
    for (const float level : {0.3f, 0.8f, 1.5f})
        EXPECT_NEAR(settleFromAbove(level), 1.0f, 3e-5) << "level " << level;
}

TEST_F(BlockRoutine, FullDepthSilencesEverythingAboveTheThreshold)
{
    set(CompLimProgram::depth, 1.0f);
    set(CompLimProgram::output, 0.5f);
    set(CompLimProgram::softclip, 0.0f);

    // Output 0.5 is 0 dB, and with a depth factor of 0 the gain above the threshold falls to 0, so
    // the result is exactly 0.
    EXPECT_EQ(settleFromAbove(0.5f), 0.0f);
    // The gain decays to exactly 0, not into denormal numbers.
    EXPECT_EQ(gain(), 0.0f);

    // Below the threshold the gain recovers to 1 and 0.2 passes at unity.
    EXPECT_NEAR(settle(0.2f, 5.0), 0.2f, 3e-4 * 0.2f);
}

// The inputs belong to the host: both calls only read them. Two effects get the same blocks, longer
// than the routine's working pieces, one through each call; the accumulating one adds to its outputs
// exactly what the replacing one delivers.
TEST(BlockRoutineCalls, InputsAreOnlyRead)
{
    CompLimEffect replacingEffect{silentHost}, accumulatingEffect{silentHost};
    for (int n = 0; n < 4; ++n)
    {
        // The accumulating block's outputs start at -0.5, so each must equal -0.5 plus the
        // replacing effect's sample, bit for bit.
        StereoBlock replaced(1000, 0.0f), accumulated(1000, 0.0f, -0.5f);
        for (StereoBlock* block : {&replaced, &accumulated})
            for (int i = 0; i < block->frames(); ++i)
            {
                // The phase continues across the four blocks, so together they form one signal;
                // the 1.2 amplitude exceeds full scale.
                block->in[0][i] = 1.2f * std::sin(0.05f * static_cast<float>(n * block->frames() + i));
                block->in[1][i] = 0.7f;
            }
        const std::vector<float> original[2] = {replaced.in[0], replaced.in[1]};

        replacingEffect.processStereo(replaced.inputs, replaced.outputs, replaced.frames(), true);
        accumulatingEffect.processStereo(accumulated.inputs, accumulated.outputs, accumulated.frames(), false);

        for (int ch = 0; ch < 2; ++ch)
        {
            ASSERT_EQ(replaced.in[ch], original[ch]) << "block " << n << " ch " << ch;
            ASSERT_EQ(accumulated.in[ch], original[ch]) << "block " << n << " ch " << ch;
            for (int i = 0; i < replaced.frames(); ++i)
            {
                // The 1.2 peaks reach the soft clip, which keeps every output below 1 in
                // magnitude.
                ASSERT_LT(std::fabs(replaced.out[ch][i]), 1.0f) << "soft-clipped";
                ASSERT_EQ(accumulated.out[ch][i], -0.5f + replaced.out[ch][i]) << "block " << n << " ch " << ch << " i " << i;
            }
        }
    }
    // Same input into both effects, so their envelopes end equal, and below 1 because the peaks
    // were reduced.
    EXPECT_EQ(replacingEffect.envelope.gain.load(), accumulatingEffect.envelope.gain.load());
    EXPECT_LT(replacingEffect.envelope.gain.load(), 1.0f);
}

// A long block is worked through in pieces; the gain, the meters and the delivered samples carry
// across them as if the block came in short ones (each starting at a multiple of the soft clip's
// group size, so that every sample is clipped alike).
TEST(BlockRoutineCalls, LongBlockDeliversWhatShortBlocksDeliver)
{
    constexpr int frames = 1000;
    // Six lengths summing to 1000, each a multiple of 8, so every short block also starts at a
    // multiple of 8.
    const int shortBlocks[] = {96, 208, 64, 240, 160, 232};
    std::vector<float> signal(frames);
    for (int i = 0; i < frames; ++i)
        signal[i] = (i % 200 < 20 ? 1.5f : 0.3f) * std::sin(0.07f * static_cast<float>(i));

    CompLimEffect whole{silentHost}, pieces{silentHost};
    StereoBlock block(frames, 0.0f);
    std::copy(signal.begin(), signal.end(), block.in[0].begin());
    std::copy(signal.begin(), signal.end(), block.in[1].begin());
    whole.processStereo(block.inputs, block.outputs, frames, true);

    std::vector<float> delivered;
    int start = 0;
    for (const int length : shortBlocks)
    {
        StereoBlock part(length, 0.0f);
        std::copy_n(signal.begin() + start, length, part.in[0].begin());
        std::copy_n(signal.begin() + start, length, part.in[1].begin());
        pieces.processStereo(part.inputs, part.outputs, length, true);
        delivered.insert(delivered.end(), part.out[0].begin(), part.out[0].end());
        start += length;
    }
    ASSERT_EQ(start, frames);

    // Exact equality: whole and piecewise processing must round identically, and both channels
    // carry the same signal.
    EXPECT_EQ(block.out[0], delivered);
    EXPECT_EQ(block.out[1], delivered);
    EXPECT_EQ(whole.envelope.gain.load(), pieces.envelope.gain.load());
    EXPECT_EQ(whole.inputPeak.load(), pieces.inputPeak.load());
    EXPECT_EQ(whole.outputPeak.load(), pieces.outputPeak.load());
    // The 1.5 bursts are reduced, so the output peak stays below the input peak.
    EXPECT_GT(whole.inputPeak.load(), whole.outputPeak.load());
}

TEST_F(BlockRoutine, ZeroLengthBlocksOnlyUpdateTheThreshold)
{
    settle(0.5f, 0.1);
    const float gainBefore = gain();
    const float inputPeakBefore = effect.inputPeak.load();
    set(CompLimProgram::threshold, 1.0f);

    // A zero and a negative frame count must both leave the input and output buffers as they were.
    for (const VstInt32 frames : {0, -4})
    {
        StereoBlock block(4, 0.5f, 0.125f);
        effect.processStereo(block.inputs, block.outputs, frames, true);
        EXPECT_EQ(block.in[0], std::vector<float>(4, 0.5f));
        EXPECT_EQ(block.out[1], std::vector<float>(4, 0.125f));
    }
    // The threshold set before the calls still reaches thresholdLin: control 1.0 maps to 1.01.
    EXPECT_NEAR(effect.thresholdLin.load(), 1.01f, 1e-6);
    EXPECT_EQ(gain(), gainBefore);
    EXPECT_EQ(effect.inputPeak.load(), inputPeakBefore);
}

TEST_F(BlockRoutine, MetersRiseAtOnceAndFallToZero)
{
    StereoBlock block(1, 0.0f);
    // A single silent frame takes this tiny meter value to exactly 0.
    effect.inputPeak.store(0.00005f);
    effect.outputPeak.store(0.0f);
    processReplacing(block);
    EXPECT_EQ(effect.inputPeak.load(), 0.0f);
    EXPECT_EQ(effect.outputPeak.load(), 0.0f);

    set(CompLimProgram::active, 0.0f);
    StereoBlock impulse(20000, 0.0f);
    impulse.in[1][0] = -1.0f;
    processReplacing(impulse);
    // 20000 samples after a full-scale impulse, the input meter is back at 0.
    EXPECT_EQ(effect.inputPeak.load(), 0.0f);

    StereoBlock shortImpulse(9980, 0.0f);
    shortImpulse.in[0][0] = 1.0f;
    processReplacing(shortImpulse);
    EXPECT_GT(effect.inputPeak.load(), 0.0f);
    // After 9980 samples the meter is still above 0 but under 0.003, and 40 samples later it is 0,
    // so it reaches zero between those points.
    EXPECT_LT(effect.inputPeak.load(), 0.003f);
    // Bypassed output equals input, so both meters read the same.
    EXPECT_EQ(effect.outputPeak.load(), effect.inputPeak.load());

    StereoBlock rest(40, 0.0f);
    processReplacing(rest);
    EXPECT_EQ(effect.inputPeak.load(), 0.0f);
}

// Denormals are flushed inside the routine; the caller's own mode comes back unchanged.
TEST_F(BlockRoutine, RestoresTheCallersFloatingPointMode)
{
    const unsigned int original = _mm_getcsr();
    // Three caller modes: the MXCSR flush-to-zero and denormals-are-zero bits (0x8040) cleared,
    // both set, and the rounding-control field (0x6000) set to round toward zero.
    for (const unsigned int callerMode : {original & ~0x8040u, original | 0x8040u, (original & ~0x6000u) | 0x6000u})
    {
        _mm_setcsr(callerMode);
        StereoBlock block(64, 0.7f);
        processReplacing(block);
        const unsigned int after = _mm_getcsr();
        // The test's own mode is restored before the comparison, so a failure cannot leak into
        // later tests.
        _mm_setcsr(original);
        EXPECT_EQ(after, callerMode);
    }
}
