/*
 * Checks that the reverb processor's block calls neither allocate nor take a mutex. Each of 16
 * blocks is filled with samples and gets new parameter values outside the guard. Only the
 * processing call runs while the guard is armed. The counts from all blocks are summed, and both
 * sums must stay zero.
 */
#include "AudioThreadGuard.h"
#include "JuceEnvironment.h"
#include "OmbriskReverbAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Registering during static initialisation puts the JUCE environment in place before RUN_ALL_TESTS
// starts; gtest takes ownership of it.
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
} // namespace

// Both block routines, straight after prepareToPlay and with settings changed between blocks.
TEST (OmbriskProcessorRealtime, BlocksNeitherAllocateNorLock)
{
    constexpr int blockSize = 512;
    OmbriskReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto* mix = processor.apvts.getParameter ("mix");
    auto* masterBypass = processor.apvts.getParameter ("masterBypass");

    long allocations = 0;
    long locks = 0;
    for (int block = 0; block < 16; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, (i % 7 == 0 ? 0.9f : -0.3f) * (channel == 0 ? 1.0f : -1.0f));
        // mix steps through 0, 0.25, 0.5, 0.75 and 1 as block % 5 runs over 4. masterBypass is on
        // in blocks 3, 7, 11 and 15.
        mix->setValueNotifyingHost (static_cast<float> (block % 5) / 4.0f);
        masterBypass->setValueNotifyingHost (block % 4 == 3 ? 1.0f : 0.0f);

        testsupport::AudioThreadGuard guard;
        // Blocks 7 and 15 take the bypassed routine, so both entry points are measured.
        if (block % 8 == 7)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        // Disarmed straight after the call, so the loop's own work is never counted.
        guard.disarm();
        allocations += guard.allocations();
        locks += guard.locks();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}
