#include "AudioThreadGuard.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr VstInt32 blockSize = 512;

    // Host parameter indices.
    constexpr VstInt32 activeParameter = 7;
    constexpr VstInt32 softclipParameter = 9;

    struct ProcessingEffect : ::testing::Test
    {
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
                in.fill(level);
                host.processReplacing(in, out);
            }
            return out.channel(0)[blockSize - 1];
        }

        vsthost::VstHost host;
    };
}

TEST_F(ProcessingEffect, BothCallsDeliverTheSoftClippedStaticCurve)
{
    run(0.01f, 300);
    EXPECT_NEAR(run(1.0f, 100), 0.60899f, 1e-5);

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
    for (const Case c : {Case{effSetSampleRate, 44100.0f, 6300}, Case{effSetSampleRate, 88200.0f, 12600},
                         Case{effSetBlockSizeAndSampleRate, 22050.0f, 3150}})
    {
        vsthost::VstHost fresh;
        ASSERT_TRUE(fresh.load(LUMAVERD_LIBRARY));
        fresh.dispatch(c.opcode, 0, blockSize, nullptr, c.sampleRate);
        fresh.setParameter(softclipParameter, 0.0f);

        vsthost::FloatBuffers in(2, c.samplesToHalfGain, 0.1f), out(2, c.samplesToHalfGain);
        fresh.processReplacing(in, out);
        const float gain = out.channel(0)[c.samplesToHalfGain - 1] / (0.1f * 1.8197f);
        EXPECT_NEAR(gain, 0.5f, 0.01f) << "at " << c.sampleRate;
    }
}

// Suspend and resume between blocks reset nothing: the signal goes on as without them.
TEST_F(ProcessingEffect, SuspendAndResumeKeepTheState)
{
    vsthost::VstHost reference;
    ASSERT_TRUE(reference.load(LUMAVERD_LIBRARY));
    reference.prepare(44100.0f, blockSize);

    vsthost::FloatBuffers in(2, blockSize), out(2, blockSize), referenceIn(2, blockSize), referenceOut(2, blockSize);
    for (int n = 0; n < 6; ++n)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float sample = 0.8f * std::sin(0.01f * (n * blockSize + i));
            in.channel(0)[i] = in.channel(1)[i] = referenceIn.channel(0)[i] = referenceIn.channel(1)[i] = sample;
        }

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
    host.setProgram(4);
    host.setParameter(activeParameter, 0.0f);
    host.setProgram(0);
    run(0.5f, 20);

    host.setProgram(4);
    vsthost::FloatBuffers in(2, blockSize, 0.5f), out(2, blockSize);
    host.processReplacing(in, out);
    EXPECT_EQ(std::vector<float>(out.channel(1), out.channel(1) + blockSize), std::vector<float>(blockSize, 0.5f));

    host.setProgram(0);
    host.processReplacing(in, out);
    EXPECT_NE(out.channel(1)[0], 0.5f);
}

TEST_F(ProcessingEffect, ProcessCallsNeitherAllocateNorLock)
{
    struct Case
    {
        float active;
        float softclip;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.0f, 1.0f}})
    {
        host.setParameter(activeParameter, c.active);
        host.setParameter(softclipParameter, c.softclip);
        vsthost::FloatBuffers in(2, blockSize, 0.7f), out(2, blockSize);

        testsupport::AudioThreadGuard guard;
        for (int n = 0; n < 4; ++n)
        {
            host.processReplacing(in, out);
            host.process(in, out);
        }
        guard.disarm();

        EXPECT_EQ(guard.allocations(), 0) << "active " << c.active << " softclip " << c.softclip;
        EXPECT_EQ(guard.locks(), 0) << "active " << c.active << " softclip " << c.softclip;
    }
}
