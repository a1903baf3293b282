#include "JuceEnvironment.h"
#include "ListenerGate.h"
#include "OmbriskReverbAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace
{
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
} // namespace

TEST (ListenerGate, WaitsForAListenerThatEnteredBefore)
{
    ListenerGate gate;
    const int ticket = gate.enter();

    std::atomic<bool> done { false };
    std::thread waiter ([&] { gate.waitForEarlierListeners(); done = true; });

    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (done);

    gate.leave (ticket);
    waiter.join();
    EXPECT_TRUE (done);
}

// A listener that enters once the waiter has started (its ticket differs from the earlier one's)
// already sees the new objects, so the waiter does not wait for it.
TEST (ListenerGate, DoesNotWaitForALaterListener)
{
    ListenerGate gate;
    const int earlier = gate.enter();

    std::atomic<bool> done { false };
    std::thread waiter ([&] { gate.waitForEarlierListeners(); done = true; });

    int later = gate.enter();
    while (later == earlier)
    {
        gate.leave (later);
        std::this_thread::yield();
        later = gate.enter();
    }

    gate.leave (earlier);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (! done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE (done);

    gate.leave (later);
    waiter.join();
}

// One thread plays the host's audio side (prepareToPlay at changing rates, then a block), another
// automates "decay" and "masterBypass" at the same time. Each round ends with both threads joined:
// the networks must then hold the last values the automation set. Run it under ThreadSanitizer to
// see the hand-over of the networks.
TEST (OmbriskListenerStress, PrepareToPlayRacingTheListenerLosesNoSetting)
{
    constexpr int rounds = 300;
    constexpr int blockSize = 256;
    constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 44100.5 };

    OmbriskReverbAudioProcessor processor;
    processor.prepareToPlay (rates[0], blockSize);
    auto* decay = processor.apvts.getParameter ("decay");
    auto* masterBypass = processor.apvts.getParameter ("masterBypass");

    std::mt19937 random (11);
    for (int round = 0; round < rounds; ++round)
    {
        const int changes = 1 + static_cast<int> (random() % 40);
        const unsigned seed = random();
        std::atomic<int> ready { 0 };
        auto startTogether = [&ready]
        {
            ready.fetch_add (1);
            while (ready.load() < 2)
                std::this_thread::yield();
        };

        std::thread audio ([&]
        {
            startTogether();
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int i = 0; i < 2; ++i)
            {
                processor.prepareToPlay (rates[static_cast<size_t> (round + i) % std::size (rates)], blockSize);
                buffer.clear();
                buffer.setSample (0, 0, 1.0f);
                processor.processBlock (buffer, midi);
            }
        });

        std::thread automation ([&]
        {
            startTogether();
            std::mt19937 values (seed);
            std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
            for (int i = 0; i < changes; ++i)
            {
                decay->setValueNotifyingHost (normalised (values));
                masterBypass->setValueNotifyingHost ((values() & 1) != 0 ? 1.0f : 0.0f);
            }
        });

        audio.join();
        automation.join();

        const float expectedRt60 = processor.apvts.getRawParameterValue ("decay")->load() * 0.25f;
        const bool expectedBypass = processor.apvts.getRawParameterValue ("masterBypass")->load() != 0.0f;
        for (const auto* network : { &processor.getReverbLeft(), &processor.getReverbRight() })
        {
            ASSERT_EQ (network->getRt60(), expectedRt60) << "round " << round;
            ASSERT_EQ (network->isBypassed(), expectedBypass) << "round " << round;
        }
    }
}
