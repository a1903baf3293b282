/*
 * Loads the built plug-in library through the test host and checks its audio calls. The replacing
 * and accumulating calls must give the same soft-clipped output, time constants must scale with
 * the sample rate the host announces, and suspend and resume must leave state alone. It also
 * checks that parameters are read from the current program at each block, that one non-finite
 * block leaves no lasting trace, and that processing neither allocates nor locks. Several tests
 * feed a second host loaded the same way with the same samples and expect exactly equal output.
 */
#include "AudioThreadGuard.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr VstInt32 blockSize = 512;

    // Host parameter indices.
    constexpr VstInt32 ratioParameter = 1;
    constexpr VstInt32 attackParameter = 3;
    constexpr VstInt32 releaseParameter = 4;
    constexpr VstInt32 depthParameter = 5;
    constexpr VstInt32 activeParameter = 7;
    constexpr VstInt32 softclipParameter = 9;

    struct ProcessingEffect : ::testing::Test
    {
        // Each test starts with the library loaded and prepared for 44.1 kHz and 512-sample
        // blocks; a failed load stops the test and shows the host's error.
        void SetUp() override
        {
            ASSERT_TRUE(host.load(LUMAVERD_LIBRARY)) << host.error();
            host.prepare(44100.0f, blockSize);
        }

        // Runs a constant level through the replacing call; returns the last block's left output.
        float run(float level, int blocks)
        {
            vsthost::FloatBuffers in(2, blockSize), out(2, blockSize);
            for (int n = 0; n < blocks; ++n)
            {
                // The input is refilled before each block, so every block of the call sees the
                // constant level.
                in.fill(level);
                host.processReplacing(in, out);
            }
            // Returns the last sample of the last block, which is near the settled gain once the
            // run is long enough.
            return out.channel(0)[blockSize - 1];
        }

        vsthost::VstHost host;
    };
}

TEST_F(ProcessingEffect, BothCallsDeliverTheSoftClippedStaticCurve)
{
    // 300 quiet blocks settle the gain first, so the loud run that follows starts from a known
    // state.
    run(0.01f, 300);
    // After 100 blocks at full level, the left output has settled to 0.60899.
    EXPECT_NEAR(run(1.0f, 100), 0.60899f, 1e-5);

    // The accumulating call adds to what out already holds. Starting from 0.25, each channel must
    // end at 0.25 plus the replacing result.
    vsthost::FloatBuffers in(2, blockSize, 1.0f), out(2, blockSize, 0.25f);
    ASSERT_TRUE(host.process(in, out));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR(out.channel(ch)[blockSize - 1], 0.25f + 0.60899f, 1e-5);
}

// The sample rate the host sets, alone or with the block size, sets the time constants.
TEST_F(ProcessingEffect, FadeInFollowsTheSampleRate)
{
    struct Case
    {
        VstInt32 opcode;
        float sampleRate;
        int samplesToHalfGain;
    };
    // The samples to half gain scale with the rate: 6300/44100, 12600/88200 and 3150/22050 all
    // equal 1/7 s. The third case announces the rate through the combined opcode.
    for (const Case c : {Case{effSetSampleRate, 44100.0f, 6300}, Case{effSetSampleRate, 88200.0f, 12600},
                         Case{effSetBlockSizeAndSampleRate, 22050.0f, 3150}})
    {
        // Uses a fresh host per case so no earlier rate or state carries over. It is never
        // prepared; the case's opcode alone sets the rate.
        vsthost::VstHost fresh;
        ASSERT_TRUE(fresh.load(LUMAVERD_LIBRARY));
        fresh.dispatch(c.opcode, 0, blockSize, nullptr, c.sampleRate);
        // Soft clip is off, so the tangent does not bend the level being measured.
        fresh.setParameter(softclipParameter, 0.0f);

        // One call as long as the case's sample count puts the last sample exactly that many
        // samples after the start.
        vsthost::FloatBuffers in(2, c.samplesToHalfGain, 0.1f), out(2, c.samplesToHalfGain);
        fresh.processReplacing(in, out);
        // The output relative to 0.1 × 1.8197 must be 0.5, within 0.01, at that sample.
        const float gain = out.channel(0)[c.samplesToHalfGain - 1] / (0.1f * 1.8197f);
        EXPECT_NEAR(gain, 0.5f, 0.01f) << "at " << c.sampleRate;
    }
}

// Suspend and resume between blocks reset nothing: the signal goes on as without them.
TEST_F(ProcessingEffect, SuspendAndResumeKeepTheState)
{
    // The reference host is never suspended or resumed.
    vsthost::VstHost reference;
    ASSERT_TRUE(reference.load(LUMAVERD_LIBRARY));
    reference.prepare(44100.0f, blockSize);

    vsthost::FloatBuffers in(2, blockSize), out(2, blockSize), referenceIn(2, blockSize), referenceOut(2, blockSize);
    for (int n = 0; n < 6; ++n)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase runs on across blocks because it depends on n * blockSize + i.
            const float sample = 0.8f * std::sin(0.01f * (n * blockSize + i));
            in.channel(0)[i] = in.channel(1)[i] = referenceIn.channel(0)[i] = referenceIn.channel(1)[i] = sample;
        }

        // Suspend and resume come before every block, including the first.
        host.suspend();
        host.resume();
        host.processReplacing(in, out);
        reference.processReplacing(referenceIn, referenceOut);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(out.channel(0)[i], referenceOut.channel(0)[i]) << "block " << n << " sample " << i;
    }
}

// The values come from the current program at every block.
TEST_F(ProcessingEffect, SwitchingToAnInactiveProgramPassesTheSignal)
{
    // Program 4 is made inactive while program 0 stays active. Then 20 blocks at 0.5 through
    // program 0 build up gain state.
    host.setProgram(4);
    host.setParameter(activeParameter, 0.0f);
    host.setProgram(0);
    run(0.5f, 20);

    host.setProgram(4);
    vsthost::FloatBuffers in(2, blockSize, 0.5f), out(2, blockSize);
    host.processReplacing(in, out);
    // Under the inactive program, every right-channel sample is exactly the input.
    EXPECT_EQ(std::vector<float>(out.channel(1), out.channel(1) + blockSize), std::vector<float>(blockSize, 0.5f));

    host.setProgram(0);
    host.processReplacing(in, out);
    // Back on program 0 the very first sample differs again, so the switch takes effect at the
    // block boundary.
    EXPECT_NE(out.channel(1)[0], 0.5f);
}

// One block with an infinite sample, a parameter that is not finite or a sample rate that is no
// rate: from the next block on the output is finite again, and once the gain has followed the
// signal for a while it is the output of an effect that never saw that block.
TEST_F(ProcessingEffect, RecoversFromOneBlockThatIsNotFinite)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float sampleRate = 48000.0f;
    // -1 marks a case that changes no parameter.
    constexpr VstInt32 noParameter = -1;
    struct Case
    {
        const char* name;
        float sample;        // put in the middle of the block
        VstInt32 parameter;  // set to `value` for the block
        float value;
        float blockRate;     // announced for the block
    };
    const Case cases[] = {
        {"+inf sample", inf, noParameter, 0.0f, sampleRate},
        {"-inf sample", -inf, noParameter, 0.0f, sampleRate},
        {"NaN ratio", 0.5f, ratioParameter, nan, sampleRate},
        {"NaN attack", 0.5f, attackParameter, nan, sampleRate},
        {"NaN release", 0.5f, releaseParameter, nan, sampleRate},
        {"NaN depth", 0.5f, depthParameter, nan, sampleRate},
        {"+inf depth", 0.5f, depthParameter, inf, sampleRate},
        {"sample rate -1", 0.5f, noParameter, 0.0f, -1.0f},
        {"NaN sample rate", 0.5f, noParameter, 0.0f, nan},
    };

    for (const Case& c : cases)
    {
        // Two fresh hosts per case, so no fault carries over from an earlier case.
        vsthost::VstHost faulty, reference;
        ASSERT_TRUE(faulty.load(LUMAVERD_LIBRARY));
        ASSERT_TRUE(reference.load(LUMAVERD_LIBRARY));
        faulty.prepare(sampleRate, blockSize);
        reference.prepare(sampleRate, blockSize);

        vsthost::FloatBuffers in(2, blockSize), out(2, blockSize), referenceIn(2, blockSize),
            referenceOut(2, blockSize);
        int block = 0;
        // Both effects get the same sine, loud enough to be compressed.
        const auto next = [&](bool fault) {
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = 0.8f * std::sin(0.01f * static_cast<float>(block * blockSize + i));
                for (int ch = 0; ch < 2; ++ch)
                    in.channel(ch)[i] = referenceIn.channel(ch)[i] = sample;
            }
            if (fault)
                in.channel(0)[blockSize / 2] = c.sample;
            faulty.processReplacing(in, out);
            reference.processReplacing(referenceIn, referenceOut);
            ++block;
        };

        // 100 blocks, about 1.07 s at 48 kHz, bring the sine into compression before the fault.
        for (int n = 0; n < 100; ++n)
            next(false);

        // The parameter's value is read first so it can be put back exactly after the faulty
        // block.
        const float kept = c.parameter != noParameter ? faulty.getParameter(c.parameter) : 0.0f;
        if (c.parameter != noParameter)
            faulty.setParameter(c.parameter, c.value);
        // The rate is set in every case; cases without a rate fault just set 48000 again.
        faulty.setSampleRate(c.blockRate);
        next(true);
        if (c.parameter != noParameter)
            faulty.setParameter(c.parameter, kept);
        // Parameter and rate are both restored, so any later difference can only come from state
        // carried out of the faulty block.
        faulty.setSampleRate(sampleRate);

        // Two seconds: several release times.
        bool finite = true;
        // Runs 2 * 48000 / 512 = 187 blocks, about 2 s.
        for (int n = 0; n < 2 * static_cast<int>(sampleRate) / blockSize; ++n)
        {
            next(false);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite(out.channel(ch)[i]);
        }
        EXPECT_TRUE(finite) << c.name;
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ(std::vector<float>(out.channel(ch), out.channel(ch) + blockSize),
                      std::vector<float>(referenceOut.channel(ch), referenceOut.channel(ch) + blockSize))
                << c.name;
    }
}

TEST_F(ProcessingEffect, ProcessCallsNeitherAllocateNorLock)
{
    struct Case
    {
        float active;
        float softclip;
    };
    // Three combinations: compressor and soft clip both on, soft clip off, and the effect
    // inactive.
    for (const Case c : {Case{1.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.0f, 1.0f}})
    {
        host.setParameter(activeParameter, c.active);
        host.setParameter(softclipParameter, c.softclip);
        // The buffers are allocated before the guard exists, so their allocation is not counted.
        vsthost::FloatBuffers in(2, blockSize, 0.7f), out(2, blockSize);

        // Counts allocations and locks between its construction and disarm(), so only the process
        // calls are measured.
        testsupport::AudioThreadGuard guard;
        for (int n = 0; n < 4; ++n)
        {
            host.processReplacing(in, out);
            // Both calls run four times each under the same guard.
            host.process(in, out);
        }
        guard.disarm();

        EXPECT_EQ(guard.allocations(), 0) << "active " << c.active << " softclip " << c.softclip;
        EXPECT_EQ(guard.locks(), 0) << "active " << c.active << " softclip " << c.softclip;
    }
}
