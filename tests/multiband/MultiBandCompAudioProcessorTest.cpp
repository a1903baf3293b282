/*
 * Tests MultiBandCompAudioProcessor as a host drives it. The tests cover which bus layouts it
 * accepts, the order and shape of its parameters, the per-band, per-channel gain reduction it
 * publishes in gainReductionDb, and how it handles blocks longer than announced, empty,
 * channelless, unprepared or bypassed. Further tests check that processing allocates nothing and
 * takes no locks of its own, that sound tails decay to exact zero, and that non-finite input is
 * absorbed. Most tests use ProcessorFixture, which supplies the prepared processor, its engine,
 * the midi buffer, sampleRate and blockSize, and helpers such as setParameter, fill, noise and
 * sine.
 */
#include "ProcessorFixture.h"

#include "AudioThreadGuard.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
    using Set = juce::AudioChannelSet;

    // One bus layout to offer: a single input bus, a single output bus, and whether the processor
    // should accept the pair.
    struct LayoutCase
    {
        const char* name;
        Set input, output;
        bool accepted;
    };

    // Lets gtest print a case by its name instead of dumping the struct's bytes.
    void PrintTo (const LayoutCase& c, std::ostream* out) { *out << c.name; }

    // Each parameterised case gets a fresh processor. Members are built in declaration order, so
    // the JUCE GUI initialiser exists before the processor is constructed and outlives it.
    class BusLayoutTest : public ::testing::TestWithParam<LayoutCase>
    {
    protected:
        juce::ScopedJuceInitialiser_GUI gui;
        MultiBandCompAudioProcessor processor;
    };
}

TEST_P (BusLayoutTest, OnlyMatchingMonoOrStereoBusesAreAccepted)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (GetParam().input);
    layout.outputBuses.add (GetParam().output);

    // Only equal mono or stereo pairs pass. Mismatched, disabled, LCR and quadraphonic buses are
    // all refused.
    EXPECT_EQ (processor.checkBusesLayoutSupported (layout), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P (Layouts, BusLayoutTest,
    ::testing::Values (LayoutCase { "stereoToStereo", Set::stereo(), Set::stereo(), true },
                       LayoutCase { "monoToMono", Set::mono(), Set::mono(), true },
                       LayoutCase { "monoToStereo", Set::mono(), Set::stereo(), false },
                       LayoutCase { "stereoToMono", Set::stereo(), Set::mono(), false },
                       LayoutCase { "disabledToStereo", Set::disabled(), Set::stereo(), false },
                       LayoutCase { "stereoToDisabled", Set::stereo(), Set::disabled(), false },
                       LayoutCase { "disabledToDisabled", Set::disabled(), Set::disabled(), false },
                       LayoutCase { "lcrToLcr", Set::createLCR(), Set::createLCR(), false },
                       LayoutCase { "quadToQuad", Set::quadraphonic(), Set::quadraphonic(), false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ProcessorParameters, KindsRangesDefaultsAndVersionHintsInHostOrder)
{
    juce::ScopedJuceInitialiser_GUI gui;
    MultiBandCompAudioProcessor processor;

    // The defaults as the parameters hold them: JUCE snaps each to its interval (attack 3.6 to 3.5).
    struct Shape { std::string id; bool isSwitch; float start, end, interval, skew, defaultValue; };
    // The host order begins with the crossovers as B, A, C and then the lock switch. Six
    // parameters follow for each of bands 1 to 4, which makes 4 + 24 = 28 in all.
    std::vector<Shape> shapes {
        { "crossoverFreqB", false, 20.0f, 15000.0f, 1.0f, 0.25f, 100.0f },
        { "crossoverFreqA", false, 20.0f, 15000.0f, 1.0f, 0.25f, 1000.0f },
        { "crossoverFreqC", false, 20.0f, 15000.0f, 1.0f, 0.25f, 10000.0f },
        { "lock", true, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    };

    for (int n = 1; n <= 4; ++n)
    {
        const auto band = std::to_string (n);
        // Each band's parameters are listed in host order: threshold, attack, release, ratio,
        // make-up and solo. The ids end in the band number 1 to 4.
        shapes.push_back ({ "threshold" + band, false, -40.0f, 0.0f, 0.1f, 1.0f, -24.0f });
        shapes.push_back ({ "attack" + band, false, 0.5f, 100.0f, 0.5f, 1.0f, 3.5f });
        shapes.push_back ({ "release" + band, false, 1.0f, 1100.0f, 1.0f, 1.0f, 150.0f });
        shapes.push_back ({ "ratio" + band, false, 1.0f, 16.0f, 1.0f, 1.0f, 4.0f });
        shapes.push_back ({ "makeUp" + band, false, -10.0f, 20.0f, 0.1f, 1.0f, 12.0f });
        shapes.push_back ({ "solo" + band, true, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f });
    }

    const auto& parameters = processor.getParameters();
    // The count must match exactly, so adding or reordering a parameter fails here before any
    // per-index check.
    ASSERT_EQ (parameters.size(), static_cast<int> (shapes.size()));

    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const auto& shape = shapes[i];
        // Only a RangedAudioParameter has an id, a normalisable range and a default that can be
        // converted back.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[static_cast<int> (i)]);
        ASSERT_NE (parameter, nullptr) << "index " << i;
        SCOPED_TRACE (shape.id);

        EXPECT_EQ (parameter->getParameterID(), juce::String (shape.id));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        // Each parameter must be exactly one kind: a bool for the switches and a float for
        // everything else.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr, shape.isSwitch);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr, ! shape.isSwitch);
        // getDefaultValue is normalised to 0..1. Converting it back gives the snapped default, for
        // example 3.5 for attack rather than 3.6.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), shape.defaultValue);

        if (shape.isSwitch)
            continue;

        // The switches are left out of the range checks because their range is fixed at 0..1 with
        // no skew.
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, shape.start);
        EXPECT_EQ (range.end, shape.end);
        EXPECT_EQ (range.interval, shape.interval);
        // A skew of 0.25 on the crossovers gives more of the 0..1 travel to low frequencies. Every
        // other range is linear with skew 1.
        EXPECT_EQ (range.skew, shape.skew);
        EXPECT_FALSE (range.symmetricSkew);
    }
}

TEST_F (ProcessorFixture, FreshProcessorPublishesNoGainReduction)
{
    // Before any block, all four bands and both channel slots read 0.
    for (auto& bandValues : processor.gainReductionDb)
        for (auto& value : bandValues)
            EXPECT_EQ (value.load(), 0.0f);
}

TEST_F (ProcessorFixture, PublishesTheBlocksGainReductionAsPositiveDecibelsBandByBand)
{
    // Release at its 1100 ms maximum keeps band 3's envelope near 0.25 over the single silent
    // sample. 0.25 is -12.04 dB. At the default threshold of -24 dB and ratio 4 (factor 0.75),
    // that gives (-24 + 12.04) × 0.75 = -8.97 dB, which is published as +8.97.
    setParameter ("release3", 1100.0f);
    engine.bandEnvelope[2] = 0.25f;

    juce::AudioBuffer<float> block (2, 1);
    block.clear();
    processor.processBlock (block, midi);

    for (size_t b = 0; b < 4; ++b)
    {
        // Only band 3 (index 2) was given an envelope, so the other bands publish 0.
        const auto expected = b == 2 ? 8.97f : 0.0f;
        EXPECT_NEAR (processor.gainReductionDb[b][0].load(), expected, 0.005f) << "band " << b + 1;
        // The channels are linked, so the second channel slot always matches the first.
        EXPECT_EQ (processor.gainReductionDb[b][1].load(), processor.gainReductionDb[b][0].load());
    }

    // A bypassed block passes the audio and leaves the published values alone.
    juce::AudioBuffer<float> bypassed (2, blockSize);
    fill (bypassed, 0, noise (1.0f));
    const juce::AudioBuffer<float> input (bypassed);
    // The bypassed path must return every sample unchanged and must not touch gainReductionDb,
    // which still holds the 8.97 from the last processed block.
    processor.processBlockBypassed (bypassed, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (bypassed.getSample (ch, i), input.getSample (ch, i));

    EXPECT_NEAR (processor.gainReductionDb[2][0].load(), 8.97f, 0.005f);

    // The next block without compression publishes zeros again.
    engine.bandEnvelope[2] = 0.0f;
    // gainReductionDb is rewritten by every processed block, not held as a peak, so an
    // uncompressed block brings it back to 0.
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.gainReductionDb[2][0].load(), 0.0f);
}

TEST_F (ProcessorFixture, BlockLongerThanAnnouncedRunsInPiecesWithTheDeepestReductionPublished)
{
    MultiBandCompAudioProcessor reference;
    // The reference is prepared the same way and is driven directly through its engine, to spell
    // out how the long block should be cut up.
    prepare (reference);
    setForAllBands ("threshold", -40.0f);

    for (int n = 1; n <= 4; ++n)
        setParameter (reference, band ("threshold", n), -40.0f);

    // Three full pieces plus a 77-sample remainder, so the last piece is shorter than blockSize.
    constexpr int length = 3 * blockSize + 77;
    juce::AudioBuffer<float> longBlock (2, length);
    fill (longBlock, 0, noise (1.0f));
    // Only the samples from blockSize to 2 × blockSize stay at full level. Everything else is
    // scaled by 0.01, so the deepest reduction falls in the second piece and not the last.
    longBlock.applyGain (0, blockSize, 0.01f);                            // only the second piece is loud;
    longBlock.applyGain (2 * blockSize, length - 2 * blockSize, 0.01f);   // the reduction fades after it
    juce::AudioBuffer<float> expected (longBlock);

    processor.processBlock (longBlock, midi);

    // The same audio as one parameter update followed by pieces of blockSize samples.
    float deepest[4] {};
    // Parameters are read once for the whole host block and then the pieces run. The bit-exact
    // comparison below requires the processor to do the same: no update between pieces.
    reference.engine.updateParameters (reference.apvts);

    for (int start = 0; start < length; start += blockSize)
    {
        // Flushes denormals as processing does, so the bit-for-bit comparison isn't upset by
        // subnormal arithmetic.
        juce::ScopedNoDenormals noDenormals;
        // This buffer refers to expected's own channel memory from `start` on, so processing it
        // writes the result straight into expected.
        juce::AudioBuffer<float> piece (expected.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        reference.engine.process (piece);

        for (int b = 0; b < 4; ++b)
            deepest[b] = std::min (deepest[b], reference.engine.gainReductionMin[b][0]);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (longBlock.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;

    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_GT (processor.gainReductionDb[b][0].load(), 0.0f);
        // The published value is the deepest reduction across all pieces, negated. It is not the
        // value of the final piece alone.
        EXPECT_EQ (processor.gainReductionDb[b][0].load(), -deepest[b]);
        // Proves the two differ here: the quiet 77-sample tail reduces less than the loud second
        // piece did.
        EXPECT_GT (reference.engine.gainReductionMin[b][0], deepest[b]) << "the last piece alone is shallower";
    }
}

TEST (Processor, BlockBeforeAnyPrepareLeavesTheAudioAsItIs)
{
    juce::ScopedJuceInitialiser_GUI gui;
    MultiBandCompAudioProcessor processor;
    juce::MidiBuffer midi;

    // The processor was never prepared. It must return the input untouched rather than run filters
    // of unknown state.
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 10, 0.5f);
    block.setSample (1, 20, -0.25f);
    processor.processBlock (block, midi);

    EXPECT_EQ (block.getSample (0, 10), 0.5f);
    EXPECT_EQ (block.getSample (1, 20), -0.25f);
    // The overall magnitude stays 0.5, so nothing was added to the samples that were zero.
    EXPECT_EQ (block.getMagnitude (0, 64), 0.5f);
}

TEST_F (ProcessorFixture, BufferWithoutChannelsIsAnEmptyBlock)
{
    juce::AudioBuffer<float> loud (2, blockSize);
    fill (loud, 0, noise (1.0f));
    // A loud block first, so there is published gain reduction for the empty buffer to clear.
    processor.processBlock (loud, midi);
    ASSERT_GT (processor.gainReductionDb[1][0].load(), 0.0f);

    juce::AudioBuffer<float> noChannels (0, blockSize);
    // A buffer with zero channels counts as an empty block: it still resets every published value
    // to 0.
    processor.processBlock (noChannels, midi);

    for (auto& bandValues : processor.gainReductionDb)
        for (auto& value : bandValues)
            EXPECT_EQ (value.load(), 0.0f);
}

TEST_F (ProcessorFixture, ProcessingAllocatesNothingAndLocksOnlyInTheFrameworksParameterNotifications)
{
    juce::AudioBuffer<float> warmUp (2, blockSize);
    fill (warmUp, 0, noise (1.0f));
    processor.processBlock (warmUp, midi);

    // The locks JUCE takes to hand the three crossovers back to the parameters, as every block does.
    long writeBackLocks = 0;
    {
        testsupport::AudioThreadGuard guard;

        for (auto* id : { "crossoverFreqA", "crossoverFreqB", "crossoverFreqC" })
        {
            auto* parameter = processor.apvts.getParameter (id);
            // Writing each parameter's current value reproduces the notification path of the
            // write-back without changing anything.
            parameter->setValueNotifyingHost (parameter->getValue());
        }

        guard.disarm();
        writeBackLocks = guard.locks();
        // The write-back itself must not allocate either.
        EXPECT_EQ (guard.allocations(), 0);
    }

    struct Shape { const char* name; int channels, samples; };
    // Covers the full size, a short block, a block longer than announced that runs in pieces,
    // mono, and zero samples. Each must match the baseline lock count exactly, so even the empty
    // and mono blocks write the crossovers back once.
    const Shape shapes[] { { "full", 2, blockSize }, { "short", 2, 100 }, { "long", 2, 3 * blockSize + 5 },
                           { "mono", 1, blockSize }, { "empty", 2, 0 } };

    for (const auto& shape : shapes)
    {
        juce::AudioBuffer<float> block (shape.channels, shape.samples);
        fill (block, 0, noise (1.0f));

        testsupport::AudioThreadGuard guard;
        // The warm-up block before the guards ran first-use work outside the measured calls.
        processor.processBlock (block, midi);
        guard.disarm();

        EXPECT_EQ (guard.allocations(), 0) << shape.name;
        EXPECT_EQ (guard.locks(), writeBackLocks) << shape.name;
    }

    // The signal path itself takes no lock at all.
    juce::AudioBuffer<float> block (2, blockSize);
    fill (block, 0, noise (1.0f));
    testsupport::AudioThreadGuard guard;
    // Calling the engine directly skips the parameter update and the write-back, so any lock
    // counted here would come from the signal path.
    engine.process (block);
    guard.disarm();

    EXPECT_EQ (guard.allocations(), 0);
    EXPECT_EQ (guard.locks(), 0);
}

// Processing runs with denormal numbers flushed to zero, so the tail of a sound decays to true
// silence: each band's detector ends at exactly 0 and no output sample is subnormal on the way.
TEST_F (ProcessorFixture, TailOfASoundEndsInTrueSilence)
{
    // A 1 ms release on every band makes the envelopes fall as fast as the parameters allow.
    setForAllBands ("release", 1.0f);

    juce::AudioBuffer<float> block (2, blockSize);
    fill (block, 0, noise (1.0f));
    processor.processBlock (block, midi);

    // Forty blocks of silence after one loud block. The filters and envelopes must decay and must
    // never produce a subnormal output sample along the way.
    for (int b = 0; b < 40; ++b)
    {
        block.clear();
        processor.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NE (std::fpclassify (block.getSample (c, i)), FP_SUBNORMAL) << "block " << b << " sample " << i;
    }

    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (engine.bandEnvelope[n], 0.0f) << "band " << n + 1;

    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
}

namespace
{
    struct OddSample
    {
        const char* name;
        float value;
        bool treatedAsZero;   // not finite: the compressor goes on as if 0 had been there
    };

    void PrintTo (const OddSample& sample, std::ostream* out) { *out << sample.name; }

    class NonFiniteOrHugeSampleTest : public ProcessorFixture, public ::testing::WithParamInterface<OddSample>
    {
    protected:
        // Reports false on the first NaN or infinity in any channel. A buffer with no samples
        // counts as finite.
        static bool allFinite (const juce::AudioBuffer<float>& block)
        {
            for (int c = 0; c < block.getNumChannels(); ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    if (! std::isfinite (block.getSample (c, i)))
                        return false;

            return true;
        }
    };
}

// At the defaults (release 150 ms): a 440 Hz sine at 0.3 for a second, one block of it whose first
// sample is odd, three seconds of silence, then the sine again. Every output sample and published
// gain reduction is finite, the odd sample's block included. A sample that is not finite counts as
// 0: from that sample on, the output and the published gain reduction are, bit for bit, those of an
// instance given 0 in its place.
TEST_P (NonFiniteOrHugeSampleTest, EveryOutputIsFiniteAndANonFiniteSampleCountsAsZero)
{
    // oneSecond is the rate in samples. oddSample rounds it down to a whole number of blocks, so
    // the odd value always lands on a block's first sample.
    constexpr int oneSecond = static_cast<int> (sampleRate);
    constexpr int oddSample = oneSecond / blockSize * blockSize;   // the first sample of a block
    constexpr int silenceStart = oddSample + blockSize;
    // The silence lasts three seconds, long enough at the 150 ms default release for the envelopes
    // to fall away before the sine returns.
    constexpr int sineAgain = silenceStart + 3 * oneSecond;
    constexpr int end = sineAgain + oneSecond;

    MultiBandCompAudioProcessor reference;
    prepare (reference);
    const auto tone = sine (440.0, 0.3f);
    // The sine runs throughout except for the silent stretch between silenceStart and sineAgain.
    const auto signal = [&] (int i) { return i >= silenceStart && i < sineAgain ? 0.0f : tone (i); };

    juce::AudioBuffer<float> block (2, blockSize);
    juce::AudioBuffer<float> expected (2, blockSize);

    for (int start = 0; start < end; start += blockSize)
    {
        fill (block, start, signal);
        expected.makeCopyOf (block);

        // Only the processor under test gets the odd value. The reference gets 0 at the same
        // place, so a non-finite sample that counts as zero leaves the two identical.
        if (start == oddSample)
        {
            block.setSample (0, 0, GetParam().value);
            expected.setSample (0, 0, 0.0f);
        }

        processor.processBlock (block, midi);
        reference.processBlock (expected, midi);

        // Checked for every case, including the huge finite -3.4e38, which may change the output
        // but must not make it non-finite.
        ASSERT_TRUE (allFinite (block)) << "block from sample " << start;

        for (auto& bandValues : processor.gainReductionDb)
            for (auto& value : bandValues)
                ASSERT_TRUE (std::isfinite (value.load())) << "block from sample " << start;

        // A huge finite sample is real input, not zero, so for it only finiteness is required.
        if (! GetParam().treatedAsZero)
            continue;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << start + i;

        for (size_t b = 0; b < processor.gainReductionDb.size(); ++b)
            for (size_t c = 0; c < processor.gainReductionDb[b].size(); ++c)
                ASSERT_EQ (processor.gainReductionDb[b][c].load(), reference.gainReductionDb[b][c].load())
                    << "band " << b + 1 << " channel " << c << ", block from sample " << start;
    }
}

INSTANTIATE_TEST_SUITE_P (Samples, NonFiniteOrHugeSampleTest,
    ::testing::Values (OddSample { "notANumber", std::numeric_limits<float>::quiet_NaN(), true },
                       OddSample { "positiveInfinity", std::numeric_limits<float>::infinity(), true },
                       OddSample { "negativeInfinity", -std::numeric_limits<float>::infinity(), true },
                       OddSample { "nearTheFloatLimit", -3.4e38f, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
