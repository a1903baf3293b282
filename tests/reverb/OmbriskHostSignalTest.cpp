// The built Ombrisk library under input, sample rates and block sizes that a careless or broken
// host may send: the reverb keeps working and nothing stays broken afterwards.

#include "HostCallWatchdog.h"
#include "OmbriskHostHelpers.h"
#include "SinePlayback.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>

using vsthost::FloatBuffers;
using vsthost::VstHost;

namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

FloatBuffers processed (VstHost& host, FloatBuffers input)
{
    FloatBuffers output (2, blockSize);
    host.processReplacing (input, output);
    return output;
}

// Compares sample by sample; a sample the test marks as excluded (one per channel) is skipped.
::testing::AssertionResult sameSamples (const FloatBuffers& a, const FloatBuffers& b, const int excluded[2] = nullptr)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            if ((excluded == nullptr || i != excluded[channel]) && a.channel (channel)[i] != b.channel (channel)[i])
                return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                     << a.channel (channel)[i] << " vs " << b.channel (channel)[i];
    return ::testing::AssertionSuccess();
}

// The SSE control and status register without its six sticky exception flags, which any
// arithmetic may raise: the rounding mode, the exception masks and the flush-to-zero and
// denormals-are-zero switches.
unsigned floatMode()
{
    constexpr unsigned exceptionFlags = 0x3f;
    return _mm_getcsr() & ~exceptionFlags;
}

// Bytes the process holds from malloc, in the heap and in separately mapped blocks.
long long heapBytesInUse()
{
    const auto info = mallinfo2();
    return static_cast<long long> (info.uordblks + info.hblkhd);
}
} // namespace

// A sample that is not a finite number reaches the reverb as silence: every other sample of its
// block and every later block sound as if 0 had come in its place, also with the networks in
// pass-through, where the tone filters take the input directly.
TEST (OmbriskHostSignal, NonFiniteInputSampleLeavesNoTrace)
{
    for (const float bad : { notANumber, infinity, -infinity })
        for (const bool masterBypass : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "input " << bad << ", masterBypass " << masterBypass);
            VstHost hit, clean;
            for (auto* host : { &hit, &clean })
            {
                load (*host);
                host->prepare (48000.0f, blockSize);
                host->setParameter (2, masterBypass ? 1.0f : 0.0f);
            }

            const int position[2] = { 100, 300 };
            auto withBad = noise (1);
            auto withZero = withBad;
            for (int channel = 0; channel < 2; ++channel)
            {
                withBad.channel (channel)[position[channel]] = bad;
                withZero.channel (channel)[position[channel]] = 0.0f;
            }
            EXPECT_TRUE (sameSamples (processed (hit, withBad), processed (clean, withZero), position));

            // Longer than the longest comb delay (2097.6 samples at 48 kHz), so the tail shows.
            for (unsigned block = 2; block < 12; ++block)
            {
                const auto fromHit = processed (hit, noise (block));
                ASSERT_TRUE (allFinite (fromHit)) << "block " << block;
                ASSERT_TRUE (sameSamples (fromHit, processed (clean, noise (block)))) << "block " << block;
            }
        }
}

// One impulse, then silence at 48 kHz with the reverb time of a fresh effect (3 s): the tail falls
// to exact zero instead of lingering in subnormal numbers, which slow down this plug-in and every
// one after it. The host's floating-point mode is the same after each call as before.
TEST (OmbriskHostSignal, TailOfAnImpulseFallsToExactSilence)
{
    constexpr int rate = 48000;
    constexpr int seconds = 50;
    constexpr int silentSeconds = 5;   // at the end, where the tail (-60 dB per 3 s) is below any float
    VstHost host;
    load (host);
    host.prepare (static_cast<float> (rate), blockSize);
    host.setParameter (0, 1.0f);

    FloatBuffers input (2, blockSize), output (2, blockSize);
    input.channel (0)[0] = input.channel (1)[0] = 1.0f;
    const unsigned hostFloatMode = floatMode();
    long subnormals = 0, nonZeroAtTheEnd = 0;
    for (int block = 0; block < seconds * rate / blockSize; ++block)
    {
        host.processReplacing (input, output);
        ASSERT_EQ (floatMode(), hostFloatMode) << "block " << block;
        input.fill (0.0f);

        const bool atTheEnd = block >= (seconds - silentSeconds) * rate / blockSize;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float y = output.channel (channel)[i];
                subnormals += std::fpclassify (y) == FP_SUBNORMAL ? 1 : 0;
                nonZeroAtTheEnd += atTheEnd && y != 0.0f ? 1 : 0;
            }
    }
    EXPECT_EQ (subnormals, 0);
    EXPECT_EQ (nonZeroAtTheEnd, 0);
}

// A host that resumes at a sample rate no audio runs at (not a number, infinite, not positive,
// below one hertz, or beyond any audio rate) neither crashes the plug-in nor corrupts it: it keeps
// what it was prepared for before (its tail too), and a later resume at a real rate works as in a
// fresh instance.
TEST (OmbriskHostSignal, UnusableSampleRateKeepsThePreparationBefore)
{
    const float rates[] = { 0.0f, 0.5f, 0.999f, -1.0f, -48000.0f, infinity, -infinity, notANumber,
                            1.0e8f, 3.0e9f, 1.0e30f };
    for (const float rate : rates)
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate);
        VstHost host, steady, fresh;
        for (auto* each : { &host, &steady, &fresh })
            load (*each);

        // The first resume of all at that rate: the effect stays as it was built.
        host.prepare (rate, blockSize);
        EXPECT_TRUE (allFinite (processed (host, noise (1))));

        host.suspend();
        for (auto* each : { &host, &steady })
            each->prepare (48000.0f, blockSize);
        EXPECT_TRUE (sameSamples (processed (host, noise (2)), processed (steady, noise (2))));

        host.suspend();
        host.setSampleRate (rate);
        host.resume();
        for (unsigned block = 3; block < 6; ++block)
            EXPECT_TRUE (sameSamples (processed (host, noise (block)), processed (steady, noise (block))))
                << "block " << block;

        host.suspend();
        for (auto* each : { &host, &fresh })
            each->prepare (48000.0f, blockSize);
        for (unsigned block = 6; block < 9; ++block)
            EXPECT_TRUE (sameSamples (processed (host, noise (block)), processed (fresh, noise (block))))
                << "block " << block;
    }
}

// The plug-in takes no memory by the block size the host announces: one near 2^31 costs nothing
// more, and ordinary blocks sound as with an ordinary announcement.
TEST (OmbriskHostSignal, HugeAnnouncedBlockSizeTakesNoMemoryByIt)
{
    constexpr long long networksAt48kHz = 1 << 20;   // 2 x (4 x 4800 + 2 x 960) floats, with room
    VstHost host, ordinary;
    load (host);
    load (ordinary);
    ordinary.prepare (48000.0f, blockSize);

    const long long before = heapBytesInUse();
    host.prepare (48000.0f, std::numeric_limits<VstInt32>::max());
    for (unsigned block = 0; block < 6; ++block)
        EXPECT_TRUE (sameSamples (processed (host, noise (block)), processed (ordinary, noise (block))))
            << "block " << block;
    EXPECT_LT (heapBytesInUse() - before, networksAt48kHz);
}

// At the low rates hosts do run at, the tone filters stay stable: the reverb of a noise burst is
// finite and keeps sounding, while it would turn into not-a-number or silence if the 12 kHz
// low-pass were built above half the rate.
TEST (OmbriskHostSignal, LowHostRatesKeepTheToneFiltersStable)
{
    for (const float rate : { 8000.0f, 11025.0f, 16000.0f, 22050.0f, 24000.0f })
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate);
        VstHost host;
        load (host);
        host.prepare (rate, blockSize);
        host.setParameter (0, 1.0f);

        EXPECT_TRUE (allFinite (processed (host, noise (1))));
        float tailPeak = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            const auto output = processed (host, FloatBuffers (2, blockSize));
            ASSERT_TRUE (allFinite (output)) << "block " << block;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    tailPeak = std::max (tailPeak, std::fabs (output.channel (channel)[i]));
        }
        EXPECT_GT (tailPeak, 1.0e-3f);
    }
}

// Samples at the far end of the float range, finite as they are, would overflow the networks'
// feedback sums to infinity and leave them there; the reverb goes on giving finite output after a
// block of them, with the networks working or in pass-through.
TEST (OmbriskHostSignal, BlockOfTheLargestSamplesLeavesTheReverbWorking)
{
    for (const float huge : { std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1.0e30f })
        for (const bool masterBypass : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "input " << huge << ", masterBypass " << masterBypass);
            VstHost host;
            load (host);
            host.prepare (48000.0f, blockSize);
            host.setParameter (2, masterBypass ? 1.0f : 0.0f);

            FloatBuffers hugeBlock (2, blockSize);
            hugeBlock.fill (huge);
            for (int block = 0; block < 4; ++block)
                processed (host, hugeBlock);
            for (unsigned block = 0; block < 12; ++block)
                ASSERT_TRUE (allFinite (processed (host, noise (block)))) << "block " << block;
        }
}

// Decay that is NaN for one block leaves the reverb's output finite.
TEST (OmbriskHostNotANumber, DecayForOneBlockKeepsTheOutputFinite)
{
    constexpr VstInt32 decay = 1;
    VstHost host;
    load (host);
    HostCallWatchdog watchdog (std::chrono::seconds (30));
    const auto tail = watchdog.run ("a sine with decay NaN for one block",
                                    [&] { return vsthost::playSine (host, 44100.0f, blockSize, decay, 10); });

    EXPECT_TRUE (std::all_of (tail.begin(), tail.end(), [] (float s) { return std::isfinite (s); }))
        << "output not finite after decay was NaN";
    EXPECT_GT (vsthost::rms (tail), 0.0);
}
