/*
 * Tests the MultiBandCompressor engine and the Saturation curve directly through ProcessorFixture,
 * largely bit for bit. The tests check the saturation polynomial and tanh against double and
 * long-double definitions. They check the crossover clamping, limits and the write-back to
 * parameters, including during a restore, and the clamp of filter corners at 0.49 times the sample
 * rate. They also cover the per-block coefficients, the flat band split, detector timing, solo,
 * and the block shapes and prepare. DefinedSignalPath spells out the whole signal path step by
 * step and is compared with the engine block after block.
 */
#include "ProcessorFixture.h"

#include "HostCallWatchdog.h"
#include "Saturation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    // Records the parameter indexes the processor reports to its listeners (the host, through JUCE's wrapper).
    class ParameterChangeRecorder : public juce::AudioProcessorListener
    {
    public:
        // Records indexes in call order, so a test can check both which parameters were written
        // back and in what order.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indexes.push_back (index); }
        // Listener methods that do not concern the tests are left empty.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // Grows with every notification and is read after the listener is removed.
        std::vector<int> indexes;
    };

    // The polynomial exactly as defined, with the runtime's double-precision power.
    float definedPolynomial (float x)
    {
        // Computes x + 0.2x^3 + 0.06x^5 with double powers, rounding each partial sum to float.
        // The result is rounded twice, and Saturation::polynomial must match exactly that.
        const auto p = static_cast<float> (x + static_cast<double> (0.2f) * std::pow (static_cast<double> (x), 3.0));
        return static_cast<float> (p + static_cast<double> (0.06f) * std::pow (static_cast<double> (x), 5.0));
    }

    // The curve with tanh rounded once from extended precision, and exactly as defined, with the
    // runtime's tanhf.
    float roundedSaturation (float x, float drive)
    {
        // The drive product stays in float, and tanh is taken in long double and rounded to float
        // once. This is the near-exactly rounded reference.
        return static_cast<float> (std::tanh (static_cast<long double> (definedPolynomial (x) * drive)));
    }

    float definedSaturation (float x, float drive)
    {
        // The float tanh of the same argument. Its own error is what allows two units in the last
        // place below.
        return std::tanh (definedPolynomial (x) * drive);
    }

    // Maps each float's bit pattern onto one integer line where neighbouring floats differ by 1.
    // Negative patterns become INT_MIN minus the pattern, so +0 and -0 both map to 0 and the
    // distance counts representable floats between a and b.
    int ulpDistance (float a, float b)
    {
        std::int32_t ia, ib;
        std::memcpy (&ia, &a, sizeof a);
        std::memcpy (&ib, &b, sizeof b);
        ia = ia < 0 ? std::numeric_limits<std::int32_t>::min() - ia : ia;
        ib = ib < 0 ? std::numeric_limits<std::int32_t>::min() - ib : ib;
        return std::abs (ia - ib);
    }

    float rms (const std::vector<float>& samples)
    {
        // Sums in double so that thousands of small squares don't lose precision before the square
        // root.
        double sum = 0.0;

        for (auto s : samples)
            sum += static_cast<double> (s) * s;

        return static_cast<float> (std::sqrt (sum / static_cast<double> (samples.size())));
    }
}

//==================================================================================================
// Saturation curve

TEST (Saturation, DriveFactorsAreTheSinglePrecisionProducts)
{
    // These are the float products 0.9f × 0.95f and 0.95f × 0.95f. The band drive rounds to one
    // float step below 0.855.
    EXPECT_EQ (Saturation::bandDrive, 0.85499996f);
    EXPECT_EQ (Saturation::bandDrive, std::nextafter (0.855f, 0.0f));
    EXPECT_EQ (Saturation::outputDrive, 0.9025f);
}

TEST (Saturation, PolynomialEqualsTheDefinedPowersBitForBit)
{
    // Floats of both signs from about 1e-6 to 1e3 in magnitude.
    for (std::uint32_t bits = 0x358637bdu; bits < 0x447a0000u; bits += 97)
    {
        for (const auto sign : { 0u, 0x80000000u })
        {
            const auto x = Saturation::bitsOf<float> (bits | sign);
            ASSERT_EQ (Saturation::polynomial (x), definedPolynomial (x)) << "x = " << x;
        }
    }
}

TEST (Saturation, IsTheDefinedCurveRoundedToSinglePrecision)
{
    // The runtime's tanhf is itself up to 2 units in the last place off the rounded tanh.
    juce::Random random (99);
    int differing = 0;

    for (int i = 0; i < 200000; ++i)
    {
        // The first half covers -8..8 evenly. The second half uses random values in either sign
        // whose magnitudes spread over 1e-4 to about 1e2 on a log scale, from 10 raised to a
        // random power between -4 and 2.
        const auto x = i < 100000 ? -8.0f + 16.0f * static_cast<float> (i) / 100000.0f
                                  : (random.nextFloat() - 0.5f) * std::pow (10.0f, 6.0f * random.nextFloat() - 4.0f);

        for (auto drive : { Saturation::bandDrive, Saturation::outputDrive })
        {
            const auto result = Saturation::saturate (x, drive);
            const auto distance = ulpDistance (result, roundedSaturation (x, drive));
            // At most one float step from the once-rounded tanh, and at most two from the float
            // tanh.
            ASSERT_LE (distance, 1) << "x = " << x;
            ASSERT_LE (ulpDistance (result, definedSaturation (x, drive)), 2) << "x = " << x;
            differing += distance != 0 ? 1 : 0;
        }
    }

    // Over 400000 evaluations, fewer than 20 may differ at all from the once-rounded reference.
    EXPECT_LT (differing, 20);
}

TEST (Saturation, HyperbolicTangentSpecialValues)
{
    EXPECT_EQ (Saturation::hyperbolicTangent (0.0f), 0.0f);
    EXPECT_TRUE (std::signbit (Saturation::hyperbolicTangent (-0.0f)));
    // For tiny arguments tanh(x) rounds to x itself, so the input comes back unchanged.
    EXPECT_EQ (Saturation::hyperbolicTangent (1.0e-30f), 1.0e-30f);
    EXPECT_EQ (Saturation::hyperbolicTangent (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (Saturation::hyperbolicTangent (-std::numeric_limits<float>::infinity()), -1.0f);
    // At -20 the float result is exactly -1, as at infinity. A NaN input comes back as NaN.
    EXPECT_EQ (Saturation::hyperbolicTangent (-20.0f), -1.0f);
    EXPECT_TRUE (std::isnan (Saturation::hyperbolicTangent (std::numeric_limits<float>::quiet_NaN())));
}

TEST (Saturation, KnownPoints)
{
    struct Case { float x, drive, expected, tolerance; };
    const Case cases[] {
        { 1.0f, Saturation::bandDrive, 0.7922f, 1.0e-4f },
        { 1.0f, Saturation::outputDrive, 0.8135f, 1.0e-4f },
        { -1.0f, Saturation::outputDrive, -0.8135f, 1.0e-4f },
        { 1.0e-4f, Saturation::bandDrive, 0.85499996e-4f, 1.0e-10f },
        { 0.0f, Saturation::bandDrive, 0.0f, 0.0f },
        { 1.0e6f, Saturation::outputDrive, 1.0f, 0.0f },
        { -1.0e6f, Saturation::bandDrive, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Saturation::saturate (c.x, c.drive), c.expected, c.tolerance) << "x = " << c.x;
}

//==================================================================================================
// Crossovers and their limits

class CrossoverTest : public ProcessorFixture
{
protected:
    struct Step
    {
        // Crossover parameters to set before the engine reads them, as id and value pairs.
        std::vector<std::pair<const char*, float>> changes;   // set before the block
        float low, mid, high;                                // the block's crossovers
        // The four expected crossoverLimits after the update.
        std::array<float, 4> limits;
    };

    void runSteps (const std::vector<Step>& steps)
    {
        for (size_t s = 0; s < steps.size(); ++s)
        {
            const auto& step = steps[s];
            SCOPED_TRACE ("step " + std::to_string (s));

            for (const auto& [id, value] : step.changes)
                setParameter (id, value);

            // Reading the parameters is where the crossovers are clamped into order and the limits
            // recomputed.
            engine.updateParameters (processor.apvts);

            // Crossover B drives crossoverLow, A drives crossoverMid and C drives crossoverHigh.
            EXPECT_EQ (engine.crossoverLow, step.low);
            EXPECT_EQ (engine.crossoverMid, step.mid);
            EXPECT_EQ (engine.crossoverHigh, step.high);

            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ (engine.crossoverLimits[i].load(), step.limits[i]) << "limit " << i;

            // The clamped values are the parameters' values from now on.
            EXPECT_EQ (rawValue ("crossoverFreqB"), step.low);
            EXPECT_EQ (rawValue ("crossoverFreqA"), step.mid);
            EXPECT_EQ (rawValue ("crossoverFreqC"), step.high);
        }
    }
};

TEST_F (CrossoverTest, FreshLimitsSpanTheWholeRange)
{
    // Before any update, the limits are the ends of the crossover range, 20 and 15000 Hz, so they
    // restrict nothing.
    EXPECT_EQ (engine.crossoverLimits[0].load(), 20.0f);
    EXPECT_EQ (engine.crossoverLimits[1].load(), 20.0f);
    EXPECT_EQ (engine.crossoverLimits[2].load(), 15000.0f);
    EXPECT_EQ (engine.crossoverLimits[3].load(), 15000.0f);
}

TEST_F (CrossoverTest, DefaultsThenALowCrossoverPushedUpThenAMiddleOnePushedDown)
{
    // Step two pushes the low crossover to 5000. It stops at 800, four fifths of the middle
    // crossover, and is written back as 800. In step three the middle crossover, set to 700, stops
    // at the low crossover's 800.
    runSteps ({
        { {}, 100.0f, 1000.0f, 10000.0f, { 125.0f, 1250.0f, 8000.0f, 800.0f } },
        { { { "crossoverFreqB", 5000.0f } }, 800.0f, 1000.0f, 10000.0f, { 800.0f, 1250.0f, 8000.0f, 800.0f } },
        { { { "crossoverFreqA", 700.0f } }, 800.0f, 800.0f, 10000.0f, { 800.0f, 1000.0f, 8000.0f, 800.0f } },
    });
}

TEST_F (CrossoverTest, AllThreeAtOneFrequencyOnTheFirstBlock)
{
    // All three at 1000 on the first block: the low and high crossovers keep 1000 and the middle
    // one is moved down to 800.
    runSteps ({
        { { { "crossoverFreqA", 1000.0f }, { "crossoverFreqB", 1000.0f }, { "crossoverFreqC", 1000.0f } },
          1000.0f, 800.0f, 1000.0f, { 1250.0f, 800.0f, 800.0f, 1250.0f } },
    });
}

TEST_F (CrossoverTest, SpacingFactorsAreTheSinglePrecisionConstants)
{
    // 0.8f * 1002 and 0.8f * 9001 round to other floats than 0.8 * 1002 and 0.8 * 9001 in double.
    runSteps ({
        { { { "crossoverFreqA", 1002.0f }, { "crossoverFreqC", 9001.0f } },
          100.0f, 1002.0f, 9001.0f, { 125.0f, 1252.5f, 7200.80029f, 801.600037f } },
    });
}

TEST_F (CrossoverTest, EveryBlockWritesTheThreeCrossoversBackInOrderMiddleLowHigh)
{
    ParameterChangeRecorder recorder;
    // The listener sees every parameter notification the processor sends, in order.
    processor.addListener (&recorder);

    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();

    for (int i = 0; i < 3; ++i)
        processor.processBlock (block, midi);

    processor.removeListener (&recorder);
    // Parameter index 0 is crossoverFreqB, 1 is A and 2 is C. Every block therefore writes back
    // the middle, low and high crossovers, in that order, even when nothing changed.
    EXPECT_EQ (recorder.indexes, (std::vector<int> { 1, 0, 2, 1, 0, 2, 1, 0, 2 }));
}

// A restore first gives the crossover limits their values from construction, so that the editor's
// crossover knobs hold the restored values inside limits that no replaced value drew. A block that
// comes while the restore writes the parameters does not wait for it: it runs at the crossovers it
// has, leaves the limits alone and writes nothing back. The next block clamps and writes back again.
TEST_F (CrossoverTest, BlockDuringARestoreKeepsItsCrossoversAndWritesNoneBack)
{
    // Blocks that move the crossovers and their limits away from where they start.
    runSteps ({
        { {}, 100.0f, 1000.0f, 10000.0f, { 125.0f, 1250.0f, 8000.0f, 800.0f } },
        { { { "crossoverFreqB", 5000.0f } }, 800.0f, 1000.0f, 10000.0f, { 800.0f, 1250.0f, 8000.0f, 800.0f } },
    });

    const std::array freshLimits { 20.0f, 20.0f, 15000.0f, 15000.0f };
    // Takes a snapshot of the four atomic limits so they can be compared as one array.
    const auto limits = [this] {
        std::array<float, 4> values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = engine.crossoverLimits[i].load();

        return values;
    };

    ParameterChangeRecorder recorder;
    juce::AudioBuffer<float> block (2, blockSize);
    fill (block, 0, noise (0.5f));
    // The restore is held until `restoring` goes out of scope, after the join. A block that waited
    // for it could never finish, so the watchdog puts a 20-second bound on the call.
    HostCallWatchdog watchdog (std::chrono::seconds (20));
    {
        // The limits go back to their fresh values as soon as the restore begins, before any value
        // is written.
        const auto restoring = engine.beginRestore();
        EXPECT_EQ (limits(), freshLimits) << "before the restore writes its first value";

        // 5000 for B is above the middle crossover. Outside a restore the block would clamp it to
        // 800, as in the earlier step.
        setParameter ("crossoverFreqB", 5000.0f);
        processor.addListener (&recorder);
        watchdog.run ("a block on the audio thread while a restore holds the engine", [&] {
            // A separate thread stands in for the host's audio thread, so the block runs while
            // this thread holds the restore.
            std::thread audio ([&] { processor.processBlock (block, midi); });
            audio.join();
        });
        processor.removeListener (&recorder);
    }

    // No notification means the block wrote nothing back while the restore was held.
    EXPECT_TRUE (recorder.indexes.empty());
    EXPECT_EQ (rawValue ("crossoverFreqB"), 5000.0f);
    // The block kept the crossovers it had before the restore began.
    EXPECT_EQ ((std::array { engine.crossoverLow, engine.crossoverMid, engine.crossoverHigh }),
               (std::array { 800.0f, 1000.0f, 10000.0f }));
    EXPECT_EQ (limits(), freshLimits) << "after the block";

    // The audio still went through the compressor: the block is loud and finite.
    EXPECT_GT (block.getMagnitude (0, blockSize), 0.1f);
    EXPECT_TRUE (std::isfinite (block.getRMSLevel (0, 0, blockSize)));

    // With fresh limits, the first block after the restore keeps the restored 5000 as the low
    // crossover. It moves the middle one up to 6250, 1.25 times that.
    runSteps ({ { {}, 5000.0f, 6250.0f, 10000.0f, { 6250.0f, 1250.0f, 8000.0f, 6250.0f } } });
}

//==================================================================================================
// Filter cutoffs at the host's rate

namespace
{
    std::vector<const MultiBandCompressor::Filter*> filtersOf (const MultiBandCompressor& e)
    {
        // These are all eight crossover filters: the two stages of each path chain and the four
        // filters that split the bands.
        return { &e.lowChain.get<0>(), &e.lowChain.get<1>(), &e.highChain.get<0>(), &e.highChain.get<1>(),
                 &e.bandFilters[0], &e.bandFilters[1], &e.bandFilters[2], &e.bandFilters[3] };
    }

    struct CutoffCase
    {
        double rate;
        float highestCrossover;
        // The cutoff expected on the three filters that use the highest crossover.
        float cutoff;   // of the three filters at the highest crossover
    };
}

// A corner at or above 0.49 times the rate is brought down to that, just below half the rate, where
// the filters turn unstable: with every crossover at its maximum, more than a filter takes at these
// rates, every filter runs there, and the crossovers keep their values.
TEST_F (ProcessorFixture, FilterCutoffsStopAt049TimesALowRate)
{
    // Each expected cutoff is 0.49 × rate, for example 0.49 × 22050 = 10804.5, well below the
    // 15000 asked for.
    for (const auto& [rate, limit] : { std::pair { 8000.0, 3920.0f }, std::pair { 11025.0, 5402.25f },
                                      std::pair { 16000.0, 7840.0f }, std::pair { 22050.0, 10804.5f } })
    {
        SCOPED_TRACE (rate);
        MultiBandCompAudioProcessor p;
        prepare (p, rate);

        for (const auto* id : { "crossoverFreqA", "crossoverFreqB", "crossoverFreqC" })
            setParameter (p, id, 15000.0f);

        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        p.processBlock (block, midi);

        for (const auto* filter : filtersOf (p.engine))
            EXPECT_EQ (filter->getCutoffFrequency(), limit);

        // The clamp applies only to the filters. The parameter and the engine's crossover keep
        // 15000.
        EXPECT_EQ (p.apvts.getRawParameterValue ("crossoverFreqC")->load(), 15000.0f);
        EXPECT_EQ (p.engine.crossoverHigh, 15000.0f);
    }
}

namespace
{
    // One second of full-scale noise through a filter prepared for one channel at the rate; whether
    // every sample that comes out is finite.
    template <typename Filter>
    bool runsFinite (Filter& filter, double rate)
    {
        const auto samples = static_cast<int> (rate);
        // Prepares the filter for one channel, with a maximum block of one second of samples.
        filter.prepare ({ rate, static_cast<juce::uint32> (samples), 1 });

        juce::AudioBuffer<float> buffer (1, samples);
        // A fixed seed makes the full-scale noise the same on every run.
        juce::Random random (4985);

        for (int i = 0; i < samples; ++i)
            buffer.setSample (0, i, 2.0f * random.nextFloat() - 1.0f);

        juce::dsp::AudioBlock<float> block (buffer);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        const auto* out = buffer.getReadPointer (0);
        return std::all_of (out, out + samples, [] (float s) { return std::isfinite (s); });
    }
}

// The filters have headroom above the 0.49 limit: with the corner at 0.4985 times the rate (where
// the tan of the warped corner is above 200), the Linkwitz-Riley filters of the crossovers and the
// first-order filters of Ombrisk's tone run finite, at the low rates where the limit applies.
TEST (FilterLimits, FiltersRunFiniteWithTheirCornerAt04985TimesTheRate)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Type = juce::dsp::LinkwitzRileyFilterType;

    for (const double rate : { 8000.0, 22050.0 })
    {
        SCOPED_TRACE (rate);
        // 0.4985 × rate lies above the 0.49 clamp, for example 3988 Hz at 8000 Hz.
        const auto corner = static_cast<float> (0.4985 * rate);

        for (const auto type : { Type::lowpass, Type::highpass, Type::allpass })
        {
            // Every Linkwitz-Riley type the crossovers use: low-pass, high-pass and all-pass.
            MultiBandCompressor::Filter crossover;
            crossover.setType (type);
            crossover.setCutoffFrequency (corner);
            EXPECT_TRUE (runsFinite (crossover, rate)) << "Linkwitz-Riley filter of type " << static_cast<int> (type);
        }

        for (const auto& [name, coefficients] : { std::pair { "low-pass", Coefficients::makeFirstOrderLowPass (rate, corner) },
                                                  std::pair { "high-pass", Coefficients::makeFirstOrderHighPass (rate, corner) } })
        {
            juce::dsp::IIR::Filter<float> tone (coefficients);
            EXPECT_TRUE (runsFinite (tone, rate)) << "first-order " << name;
        }
    }
}

// Below 0.49 times the rate a crossover reaches its filters unchanged, at low rates and at every
// audio rate; at or above it the filters take 0.49 times the rate.
TEST_F (ProcessorFixture, HighestCrossoverFilterCutoffs)
{
    // At 22050 Hz the limit is 10804.5, so 10804 passes unchanged and 10805 is cut to 10804.5.
    // From 32000 Hz up the limit is at least 15680, above the 15000 maximum, so every crossover
    // passes.
    const CutoffCase cases[] { { 22050.0, 10000.0f, 10000.0f }, { 22050.0, 10804.0f, 10804.0f },
                               { 22050.0, 10805.0f, 10804.5f }, { 24000.0, 11000.0f, 11000.0f },
                               { 32000.0, 15000.0f, 15000.0f }, { 44100.0, 15000.0f, 15000.0f },
                               { 48000.0, 1250.0f, 1250.0f }, { 96000.0, 15000.0f, 15000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.highestCrossover) + " Hz at " + std::to_string (c.rate));
        MultiBandCompAudioProcessor p;
        prepare (p, c.rate);
        setParameter (p, "crossoverFreqC", c.highestCrossover);

        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        p.processBlock (block, midi);

        ASSERT_EQ (p.engine.crossoverHigh, c.highestCrossover);
        // The highest crossover sets the all-pass stage of the low path and the filters that split
        // bands 3 and 4.
        EXPECT_EQ (p.engine.lowChain.get<1>().getCutoffFrequency(), c.cutoff);
        EXPECT_EQ (p.engine.bandFilters[2].getCutoffFrequency(), c.cutoff);
        EXPECT_EQ (p.engine.bandFilters[3].getCutoffFrequency(), c.cutoff);
    }
}

//==================================================================================================
// Per-block parameter values

TEST_F (ProcessorFixture, EnvelopeCoefficientsAt44100Hz)
{
    // Prepares at 44100 instead of the fixture's own rate, so the coefficients below are those of
    // 44.1 kHz.
    prepare (processor, 44100.0, blockSize);

    // Setting the raw value skips the 0.5 snapping, so 3.6 ms reaches the engine.
    setRawValue ("attack1", 3.6f);
    setRawValue ("release1", 150.0f);
    engine.updateParameters (processor.apvts);

    // Each coefficient is exp(-1 / (time × rate)). 3.6 ms is 158.76 samples, giving exp(-1 /
    // 158.76) = 0.993721. 150 ms is 6615 samples, giving 0.99984884.
    EXPECT_EQ (engine.attackCoeff[0], 0.99372101f);
    EXPECT_EQ (engine.releaseCoeff[0], 0.99984884f);

    // The parameter snaps the attack default 3.6 to its 0.5 interval, so bands at their defaults run 3.5 ms.
    EXPECT_EQ (rawValue ("attack2"), 3.5f);
    // 3.5 ms is 154.35 samples, giving exp(-1 / 154.35) = 0.993542.
    EXPECT_EQ (engine.attackCoeff[1], 0.99354216f);
    EXPECT_EQ (engine.releaseCoeff[1], 0.99984884f);
}

TEST_F (ProcessorFixture, RatioFactorsAndSoloSwitches)
{
    struct Band { float ratio, solo, expectedFactor; bool expectedSolo; };
    // The factor is 1 - 1/ratio: 1 gives 0, 4 gives 0.75, 16 gives 0.9375 and 2 gives 0.5. A raw
    // solo value of 0.5 already counts as on.
    const Band bands[] { { 1.0f, 0.0f, 0.0f, false }, { 4.0f, 1.0f, 0.75f, true },
                         { 16.0f, 0.0f, 0.9375f, false }, { 2.0f, 0.5f, 0.5f, true } };

    for (int n = 0; n < 4; ++n)
    {
        setRawValue (band ("ratio", n + 1), bands[n].ratio);
        setRawValue (band ("solo", n + 1), bands[n].solo);
    }

    engine.updateParameters (processor.apvts);

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (engine.ratioFactor[n], bands[n].expectedFactor) << "band " << n + 1;
        EXPECT_EQ (engine.soloed[n], bands[n].expectedSolo) << "band " << n + 1;
    }

    // anySolo is set while any band is soloed. It clears once the last soloed bands are switched
    // off.
    EXPECT_TRUE (engine.anySolo);

    setRawValue ("solo2", 0.0f);
    setRawValue ("solo4", 0.0f);
    engine.updateParameters (processor.apvts);
    EXPECT_FALSE (engine.anySolo);
}

//==================================================================================================
// Split and small-signal response

class FrequencyResponseTest : public ProcessorFixture, public ::testing::WithParamInterface<double>
{
protected:
    // Runs half a second of a quiet sine and measures, over the last 9600 samples (whole periods of
    // every tested frequency), the input, the sum of the four band buffers and the output.
    void measure (float& bandSumGain, float& outputGain)
    {
        // 24000 samples are half a second. The last 9600 are measured, after the filters have
        // settled.
        constexpr int totalSamples = 24000;
        constexpr int measuredFrom = totalSamples - 9600;
        // At an amplitude of 1e-3, saturation is practically linear and the level stays far below
        // the default -24 dB threshold, so no compression takes place.
        const auto source = sine (GetParam(), 1.0e-3f);
        std::vector<float> input, bandSum, output;

        for (int start = 0; start < totalSamples; start += blockSize)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            fill (block, start, source);
            juce::AudioBuffer<float> original (block);
            runEngine (block);

            for (int i = 0; i < blockSize; ++i)
            {
                if (start + i < measuredFrom || start + i >= totalSamples)
                    continue;

                auto sum = 0.0f;

                // After the engine runs, bandBuffers hold each band after its gain and band
                // saturation, so their sum includes the band drive.
                for (auto& b : engine.bandBuffers)
                    sum += b.getSample (0, i);

                input.push_back (original.getSample (0, i));
                bandSum.push_back (sum);
                output.push_back (block.getSample (0, i));
                // The same sine feeds both channels, so the linked output must be identical in
                // both.
                ASSERT_EQ (block.getSample (1, i), block.getSample (0, i));
            }
        }

        // The ratios are RMS gains, which ignore the phase shift the crossovers add.
        bandSumGain = rms (bandSum) / rms (input);
        outputGain = rms (output) / rms (input);
    }
};

TEST_P (FrequencyResponseTest, BandsAddUpToTheInputAndQuietSignalsComeOutScaledBy0_77164)
{
    setForAllBands ("makeUp", 0.0f);

    float bandSumGain = 0.0f, outputGain = 0.0f;
    measure (bandSumGain, outputGain);

    // With 0 dB make-up and saturation linear at this level, each band is scaled by the band
    // drive, and the four bands sum back to the input times that factor.
    EXPECT_NEAR (bandSumGain, Saturation::bandDrive, 1.0e-4f);
    // The output also passes the output saturation: 0.855 × 0.9025 = 0.77164, which is -2.25 dB.
    EXPECT_NEAR (outputGain, 0.77164f, 1.0e-4f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (outputGain), -2.25f, 0.01f);
}

TEST_P (FrequencyResponseTest, DefaultMakeUpAddsTwelveDecibels)
{
    float bandSumGain = 0.0f, outputGain = 0.0f;
    measure (bandSumGain, outputGain);

    // The default make-up adds 12 dB: -2.25 + 12 = 9.75 dB.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (outputGain), 9.75f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (AcrossTheBands, FrequencyResponseTest,
                          ::testing::Values (20.0, 100.0, 300.0, 1000.0, 3000.0, 10000.0, 16000.0));

//==================================================================================================
// Dynamics

TEST_F (ProcessorFixture, QuarterScaleEnvelopeAtThresholdMinus24AndRatio4GivesMinus8_97dB)
{
    setParameter ("release1", 1100.0f);   // the envelope barely moves during the one sample
    // Band 1 starts with an envelope of 0.25. As in the processor test, that works out to -8.97
    // dB.
    engine.bandEnvelope[0] = 0.25f;

    juce::AudioBuffer<float> block (2, 1);
    block.clear();
    runEngine (block);

    EXPECT_NEAR (engine.gainReductionMin[0][0], -8.97f, 0.005f);
    // Band 1 is linked, so both channel slots agree. Bands 2 to 4 start with no envelope and
    // reduce nothing.
    EXPECT_EQ (engine.gainReductionMin[0][1], engine.gainReductionMin[0][0]);

    for (int n = 1; n < 4; ++n)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (engine.gainReductionMin[n][c], 0.0f);
}

struct BlockCase
{
    const char* name;
    float amplitude;
    float ratio;
    bool expectReduction;
};

void PrintTo (const BlockCase& c, std::ostream* out) { *out << c.name; }

class GainReductionTest : public ProcessorFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P (GainReductionTest, BothChannelsOfABandAlwaysAgree)
{
    const auto& c = GetParam();
    // A -40 dB threshold puts full-scale noise well into compression in every band.
    setForAllBands ("threshold", -40.0f);
    setForAllBands ("ratio", c.ratio);
    const auto source = noise (c.amplitude);

    for (int start = 0; start < 10 * blockSize; start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        fill (block, start, source);
        // Channel 1 is -0.5 times channel 0. A linked detector follows the louder channel 0 and
        // applies one reduction to both.
        block.applyGain (1, 0, blockSize, -0.5f);   // the channels differ; the detector follows the louder
        runEngine (block);

        for (int n = 0; n < 4; ++n)
        {
            EXPECT_EQ (engine.gainReductionMin[n][0], engine.gainReductionMin[n][1]);

            if (c.expectReduction)
            {
                EXPECT_LT (engine.gainReductionMin[n][0], 0.0f) << "band " << n + 1 << " at " << start;
            }
            else
            {
                // At ratio 1 the factor is 0, so even loud noise gives exactly 0 dB of reduction.
                EXPECT_EQ (engine.gainReductionMin[n][0], 0.0f) << "band " << n + 1 << " at " << start;
            }
        }

        // Silence in must come out as exact silence in both channels.
        if (c.amplitude == 0.0f)
        {
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ (block.getMagnitude (ch, 0, blockSize), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Blocks, GainReductionTest,
                          ::testing::Values (BlockCase { "silence", 0.0f, 4.0f, false },
                                             BlockCase { "loudNoiseRatio1", 1.0f, 1.0f, false },
                                             BlockCase { "loudNoiseRatio4", 1.0f, 4.0f, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (ProcessorFixture, OutputNeverExceedsFullScale)
{
    // 20 dB of make-up with no compression pushes the bands far past full scale. Only the final
    // tanh saturation, whose output is below 1 in magnitude, keeps the samples within full scale.
    setForAllBands ("makeUp", 20.0f);
    setForAllBands ("ratio", 1.0f);
    // The sources are noise at 1000 and sines at 30 and 3, all well above full scale.
    const std::function<float (int)> sources[] { noise (1000.0f), sine (50.0, 30.0f), sine (5000.0, 3.0f) };

    for (const auto& source : sources)
    {
        for (int start = 0; start < 8 * blockSize; start += blockSize)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            fill (block, start, source);
            runEngine (block);

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_LE (block.getMagnitude (ch, 0, blockSize), 1.0f);
        }
    }
}

TEST_F (ProcessorFixture, DetectorRisesWithTheAttackAndFallsWithTheRelease)
{
    // A DC step reaches band 1 alone. Once the band's filters have settled (20 ms), the distance to
    // the target shrinks by the attack coefficient per sample while rising and by the release
    // coefficient while falling: over 2400 samples of a 100 ms attack by exp (-0.5), over 480
    // samples of a 10 ms release by exp (-1). Swapped coefficients give exp (-5) and exp (-0.1).
    setParameter ("attack1", 100.0f);
    setParameter ("release1", 10.0f);

    // Feeds a constant level, in pieces of at most blockSize samples, and returns band 1's
    // envelope after the last piece.
    auto runFor = [this] (int samples, float level) {
        for (int done = 0; done < samples; done += blockSize)
        {
            juce::AudioBuffer<float> block (2, std::min (blockSize, samples - done));
            fill (block, 0, [level] (int) { return level; });
            runEngine (block);
        }

        return engine.bandEnvelope[0];
    };

    // The first 960 samples let the filters settle. After 2400 more samples, the remaining
    // distance to 0.5 must have shrunk by exp(-0.5).
    const auto risen = runFor (960, 0.5f);
    const auto risenFurther = runFor (2400, 0.5f);
    EXPECT_NEAR ((0.5f - risenFurther) / (0.5f - risen), std::exp (-0.5f), 0.005f);

    // A further 48000 samples bring the envelope to its target before the fall is measured.
    runFor (48000, 0.5f);
    const auto fallen = runFor (960, 0.0f);
    const auto fallenFurther = runFor (480, 0.0f);
    // Over 480 samples of a 10 ms release, the envelope falls by exp(-1).
    EXPECT_NEAR (fallenFurther / fallen, std::exp (-1.0f), 0.005f);
}

//==================================================================================================
// Solo

struct SoloCase
{
    const char* name;
    std::vector<int> soloBands;     // band numbers 1..4
    std::vector<int> audibleBands;  // indexes 0..3
};

void PrintTo (const SoloCase& c, std::ostream* out) { *out << c.name; }

class SoloTest : public ProcessorFixture, public ::testing::WithParamInterface<SoloCase> {};

TEST_P (SoloTest, OnlyAudibleBandsReachTheOutputButAllAreCompressed)
{
    // Every band compresses full-scale noise, so the compressed signal from muted bands would show
    // if they leaked into the output.
    setForAllBands ("threshold", -40.0f);

    for (auto n : GetParam().soloBands)
        setParameter (band ("solo", n), 1.0f);

    const auto source = noise (1.0f);

    for (int start = 0; start < 6 * blockSize; start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        fill (block, start, source);
        runEngine (block);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                auto sum = 0.0f;

                for (auto n : GetParam().audibleBands)
                    sum += engine.bandBuffers[n].getSample (ch, i);

                // The output must equal, bit for bit, the output saturation of the audible bands'
                // sum. Muted bands contribute nothing.
                ASSERT_EQ (block.getSample (ch, i), Saturation::saturate (sum, Saturation::outputDrive));
            }
        }
    }

    // Muted bands still run their detector and gain, so a band is already compressed when its solo
    // changes.
    for (int n = 0; n < 4; ++n)
        EXPECT_LT (engine.gainReductionMin[n][0], 0.0f) << "band " << n + 1;
}

INSTANTIATE_TEST_SUITE_P (Switches, SoloTest,
                          ::testing::Values (SoloCase { "none", {}, { 0, 1, 2, 3 } },
                                             SoloCase { "band2", { 2 }, { 1 } },
                                             SoloCase { "bands2and4", { 2, 4 }, { 1, 3 } }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==================================================================================================
// The whole signal path against its definition

namespace
{
    // The engine's signal path written out as it is defined: the chains and filters run block by
    // block through JUCE's process calls; the detector, the gain computer and the saturation run
    // sample by sample, channel by channel, with the runtime's log10f, powf, pow and tanhf. Each
    // block takes its crossovers and coefficients from an engine that has just run updateParameters.
    class DefinedSignalPath
    {
    public:
        using Filter = MultiBandCompressor::Filter;
        using Type = juce::dsp::LinkwitzRileyFilterType;

        void prepare (double sampleRate, int maximumBlockSize)
        {
            // Prepares every filter for two channels. Mono blocks then use the first channel only.
            const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize), 2 };

            for (auto& filter : bandFilters)
                filter.prepare (spec);

            lowChain.prepare (spec);
            highChain.prepare (spec);
        }

        void process (juce::AudioBuffer<float>& block, const MultiBandCompressor& settings)
        {
            // Each path filters its own copy of the block.
            juce::AudioBuffer<float> low (block), high (block);
            configure (lowChain.get<0>(), Type::lowpass, settings.crossoverMid);
            // Each path runs an all-pass at the other path's split frequency. Both paths then
            // carry the same phase shift, so the Linkwitz-Riley bands add back to a flat sum.
            configure (lowChain.get<1>(), Type::allpass, settings.crossoverHigh);
            configure (highChain.get<0>(), Type::highpass, settings.crossoverMid);
            configure (highChain.get<1>(), Type::allpass, settings.crossoverLow);
            run (lowChain, low);
            run (highChain, high);

            // Bands 1 and 2 split the low path at the low crossover. Bands 3 and 4 split the high
            // path at the high crossover.
            bands[0] = low, bands[1] = low, bands[2] = high, bands[3] = high;
            configure (bandFilters[0], Type::lowpass, settings.crossoverLow);
            configure (bandFilters[1], Type::highpass, settings.crossoverLow);
            configure (bandFilters[2], Type::lowpass, settings.crossoverHigh);
            configure (bandFilters[3], Type::highpass, settings.crossoverHigh);

            for (int n = 0; n < 4; ++n)
                run (bandFilters[n], bands[n]);

            // All detectors run before any gain is applied, so each envelope sees the band before
            // its own saturation.
            for (int n = 0; n < 4; ++n)
                detect (n, settings);

            for (int n = 0; n < 4; ++n)
                applyGain (n, settings);

            block.clear();

            // With no band soloed, all four bands are summed. Otherwise only the soloed bands are.
            for (int c = 0; c < block.getNumChannels(); ++c)
                for (int n = 0; n < 4; ++n)
                    if (! settings.anySolo || settings.soloed[n])
                        block.addFrom (c, 0, bands[n].getReadPointer (c), block.getNumSamples());

            for (int c = 0; c < block.getNumChannels(); ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (c, i, definedSaturation (block.getSample (c, i), 0.95f * 0.95f));
        }

        // Persists from block to block, as the engine's envelopes do.
        float bandEnvelope[4] {};
        // Per band and channel slot, the most negative reduction of the last block.
        float gainReductionMin[4][2] {};
        juce::AudioBuffer<float> bands[4];
        // The envelope value after each sample of the current block, shared by both channels.
        std::vector<float> envelopes[4];

    private:
        static void configure (Filter& filter, Type type, float cutoff)
        {
            filter.setType (type);
            filter.setCutoffFrequency (cutoff);
        }

        template <typename Processor>
        static void run (Processor& processor, juce::AudioBuffer<float>& buffer)
        {
            juce::dsp::AudioBlock<float> block (buffer);
            processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        void detect (int n, const MultiBandCompressor& settings)
        {
            envelopes[n].clear();

            for (int i = 0; i < bands[n].getNumSamples(); ++i)
            {
                // The envelope follows the larger absolute value of the two channels, so one
                // envelope drives both.
                auto x = std::abs (bands[n].getSample (0, i));

                if (bands[n].getNumChannels() > 1)
                    x = std::max (x, std::abs (bands[n].getSample (1, i)));

                if (std::isnan (x))
                    x = 0.0f;

                const auto c = x > bandEnvelope[n] ? settings.attackCoeff[n] : settings.releaseCoeff[n];
                // A one-pole step toward x. With the envelope at 0, x at 1 and c at 0.99, the new
                // envelope is (0 - 1) × 0.99 + 1 = 0.01.
                bandEnvelope[n] = (bandEnvelope[n] - x) * c + x;
                envelopes[n].push_back (bandEnvelope[n]);
            }
        }

        void applyGain (int n, const MultiBandCompressor& settings)
        {
            gainReductionMin[n][0] = gainReductionMin[n][1] = 0.0f;

            for (int i = 0; i < bands[n].getNumSamples(); ++i)
            {
                // Both channel slots are always filled, so a mono block still reports the same
                // reduction in slot 1.
                for (int c = 0; c < 2; ++c)
                {
                    const auto e = envelopes[n][static_cast<size_t> (i)];
                    // The level in dB is floored at -100, and an envelope of zero reads as -100
                    // rather than minus infinity.
                    const auto level = e > 0.0f ? std::max (log10f (e) * 20.0f, -100.0f) : -100.0f;
                    // For example, a threshold of -24, a level of -12.04 and a factor of 0.75 give
                    // min(-11.96 × 0.75, 0) = -8.97 dB. Levels below the threshold give 0.
                    const auto gr = std::min ((settings.thresholdDb[n] - level) * settings.ratioFactor[n], 0.0f);
                    gainReductionMin[n][c] = std::min (gainReductionMin[n][c], gr);
                    // × 0.05 is the division by 20 that turns the dB sum of reduction and make-up
                    // into a linear gain.
                    const auto g = powf (10.0f, (gr + settings.makeUpDb[n]) * 0.05f);

                    // The gain is written only to channels the block has. The band drive is 0.9f ×
                    // 0.95f.
                    if (c < bands[n].getNumChannels())
                        bands[n].setSample (c, i, definedSaturation (g * bands[n].getSample (c, i), 0.9f * 0.95f));
                }
            }
        }

        juce::dsp::ProcessorChain<Filter, Filter> lowChain, highChain;
        Filter bandFilters[4];
    };

    struct DefinedPathCase
    {
        const char* name;
        int channels;
        std::vector<int> soloBands;   // band numbers 1..4
    };

    void PrintTo (const DefinedPathCase& c, std::ostream* out) { *out << c.name; }
}

class DefinedSignalPathTest : public ProcessorFixture, public ::testing::WithParamInterface<DefinedPathCase> {};

// Filtering side by side, one gain for both linked channels and the powers by multiplication change
// nothing; the tanh rounded once stays within the runtime tanhf's own error of two units in the last
// place.
TEST_P (DefinedSignalPathTest, EngineFollowsTheDefinedPathBlockAfterBlock)
{
    const auto& param = GetParam();
    // Each band gets different settings, so a mix-up between bands would change the result.
    const float thresholds[] { -30.0f, -20.0f, -12.0f, -6.0f }, ratios[] { 2.0f, 4.0f, 8.0f, 16.0f },
                makeUps[] { 0.0f, 6.0f, -3.0f, 12.0f }, attacks[] { 0.5f, 3.5f, 10.0f, 50.0f },
                releases[] { 5.0f, 60.0f, 150.0f, 600.0f };

    for (int n = 1; n <= 4; ++n)
    {
        setParameter (band ("threshold", n), thresholds[n - 1]);
        setParameter (band ("ratio", n), ratios[n - 1]);
        setParameter (band ("makeUp", n), makeUps[n - 1]);
        setParameter (band ("attack", n), attacks[n - 1]);
        setParameter (band ("release", n), releases[n - 1]);
    }

    for (auto n : param.soloBands)
        setParameter (band ("solo", n), 1.0f);

    // Crossovers at 250, 2000 and 6000 Hz leave the clamps untouched, so the defined path uses the
    // same values.
    setParameter ("crossoverFreqB", 250.0f);
    setParameter ("crossoverFreqA", 2000.0f);
    setParameter ("crossoverFreqC", 6000.0f);

    DefinedSignalPath defined;
    defined.prepare (sampleRate, blockSize);

    // Loud and quiet stretches, so that every envelope rises and falls, in blocks of several lengths.
    struct Stretch { int length; float level; };
    // The block lengths include a single sample and 37 samples. The levels include 2.0, above full
    // scale, and silence, so every envelope both rises and falls.
    const Stretch stretches[] { { blockSize, 1.0f }, { 100, 0.05f }, { 1, 0.5f }, { blockSize, 0.01f },
                                { 37, 2.0f }, { blockSize, 0.3f }, { blockSize, 0.0f } };
    const auto source = noise (1.0f);
    int start = 0;

    for (const auto& stretch : stretches)
    {
        SCOPED_TRACE ("block at " + std::to_string (start));
        juce::AudioBuffer<float> block (param.channels, stretch.length);
        fill (block, start, source);
        block.applyGain (stretch.level);
        juce::AudioBuffer<float> expected (block);

        runEngine (block);
        {
            // Flushes denormals to match processing, so the tail of the silent stretch is compared
            // on equal terms.
            juce::ScopedNoDenormals noDenormals;
            defined.process (expected, engine);
        }

        for (int n = 0; n < 4; ++n)
        {
            // The envelope and the reduction must match exactly, because the detector uses the
            // same arithmetic in the same order.
            ASSERT_EQ (engine.bandEnvelope[n], defined.bandEnvelope[n]) << "band " << n + 1;

            for (int c = 0; c < 2; ++c)
            {
                ASSERT_EQ (engine.gainReductionMin[n][c], defined.gainReductionMin[n][c]) << "band " << n + 1;

                for (int i = 0; i < stretch.length; ++i)
                    ASSERT_EQ (engine.envelopeBuffers[n].getSample (c, i), defined.envelopes[n][static_cast<size_t> (i)]);
            }

            for (int c = 0; c < param.channels; ++c)
                for (int i = 0; i < stretch.length; ++i)
                    ASSERT_LE (ulpDistance (engine.bandBuffers[n].getSample (c, i), defined.bands[n].getSample (c, i)), 2)
                        << "band " << n + 1 << " channel " << c << " sample " << i;
        }

        for (int c = 0; c < param.channels; ++c)
            for (int i = 0; i < stretch.length; ++i)
                ASSERT_NEAR (block.getSample (c, i), expected.getSample (c, i), 2.0e-6f) << "channel " << c << " sample " << i;

        start += stretch.length;
    }
}

INSTANTIATE_TEST_SUITE_P (Blocks, DefinedSignalPathTest,
                          ::testing::Values (DefinedPathCase { "stereo", 2, {} },
                                             DefinedPathCase { "mono", 1, {} },
                                             DefinedPathCase { "stereoBands2and3Soloed", 2, { 2, 3 } }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==================================================================================================
// Block shapes

TEST_F (ProcessorFixture, OneChannelBlockRunsAsALinkedStereoBlockWithEqualChannels)
{
    // A stereo processor given the mono signal on both channels is the reference for the mono
    // block.
    MultiBandCompAudioProcessor stereoProcessor;
    prepare (stereoProcessor);
    const auto source = noise (0.8f);

    for (int start = 0; start < 4 * blockSize; start += blockSize)
    {
        juce::AudioBuffer<float> mono (1, blockSize), stereo (2, blockSize);
        fill (mono, start, source);
        stereo.copyFrom (0, 0, mono, 0, 0, blockSize);
        stereo.copyFrom (1, 0, mono, 0, 0, blockSize);

        runEngine (mono);
        runEngine (stereoProcessor, stereo);

        // A mono block keeps the internal path and band buffers at one channel instead of padding
        // them to two.
        EXPECT_EQ (engine.lowPath.getNumChannels(), 1);
        EXPECT_EQ (engine.highPath.getNumChannels(), 1);

        for (auto& b : engine.bandBuffers)
            EXPECT_EQ (b.getNumChannels(), 1);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i));

        for (int n = 0; n < 4; ++n)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (engine.gainReductionMin[n][c], stereoProcessor.engine.gainReductionMin[n][c]);
    }
}

TEST_F (ProcessorFixture, EmptyBlockLeavesNoGainReductionAndKeepsTheEnvelope)
{
    juce::AudioBuffer<float> loud (2, blockSize);
    fill (loud, 0, noise (1.0f));
    runEngine (loud);
    ASSERT_LT (engine.gainReductionMin[1][0], 0.0f);

    // The envelopes are copied before the empty block so they can be compared afterwards.
    const std::vector<float> envelope (std::begin (engine.bandEnvelope), std::end (engine.bandEnvelope));

    juce::AudioBuffer<float> empty (2, 0);
    runEngine (empty);

    // A block of zero samples resets the reductions to 0 but leaves the envelopes where the loud
    // block put them.
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (engine.bandEnvelope[n], envelope[static_cast<size_t> (n)]);

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (engine.gainReductionMin[n][c], 0.0f);
    }
}

TEST_F (ProcessorFixture, ShortBlocksContinueSeamlesslyAndStayInsideTheirSamples)
{
    MultiBandCompAudioProcessor reference;
    prepare (reference);

    juce::AudioBuffer<float> whole (2, blockSize);
    fill (whole, 0, noise (0.7f));
    juce::AudioBuffer<float> pieces (whole);

    runEngine (reference, whole);

    // The cuts give pieces of 100, 1, 299 and blockSize - 400 samples, including a single-sample
    // piece.
    const int cuts[] { 0, 100, 101, 400, blockSize };

    for (size_t k = 0; k + 1 < std::size (cuts); ++k)
    {
        const juce::AudioBuffer<float> before (pieces);
        // Each piece refers to pieces' own memory from its cut, so processing writes in place and
        // the samples after it must stay untouched.
        juce::AudioBuffer<float> piece (pieces.getArrayOfWritePointers(), 2, cuts[k], cuts[k + 1] - cuts[k]);
        runEngine (piece);

        // Nothing after the piece changes.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = cuts[k + 1]; i < blockSize; ++i)
                ASSERT_EQ (pieces.getSample (ch, i), before.getSample (ch, i));
    }

    // Taken together, the pieces must give exactly the output of the whole block run at once.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (pieces.getSample (ch, i), whole.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST_F (ProcessorFixture, PrepareClearsTheFiltersButKeepsLimitsAndEnvelopes)
{
    // This instance is prepared once, like the fixture's processor, but is not prepared again
    // below. It shows what the filters would hold without the second prepare.
    MultiBandCompAudioProcessor unprepared;
    prepare (unprepared);

    for (auto* p : { &processor, &unprepared })
    {
        juce::AudioBuffer<float> loud (2, blockSize);
        fill (loud, 0, noise (1.0f));
        p->processBlock (loud, midi);
    }

    const std::vector<float> limits { engine.crossoverLimits[0], engine.crossoverLimits[1],
                                      engine.crossoverLimits[2], engine.crossoverLimits[3] };
    const std::vector<float> envelope (std::begin (engine.bandEnvelope), std::end (engine.bandEnvelope));

    // Preparing again at the same settings resets the filter state.
    processor.prepareToPlay (sampleRate, blockSize);

    EXPECT_EQ ((std::vector<float> { engine.crossoverLimits[0], engine.crossoverLimits[1],
                                     engine.crossoverLimits[2], engine.crossoverLimits[3] }), limits);
    // The limits and envelopes must survive the prepare unchanged.
    EXPECT_EQ (std::vector<float> (std::begin (engine.bandEnvelope), std::end (engine.bandEnvelope)), envelope);

    // Silence after the loud block: the filters' tails ring on unless preparing cleared them.
    juce::AudioBuffer<float> afterPrepare (2, blockSize), withoutPrepare (2, blockSize);
    afterPrepare.clear();
    withoutPrepare.clear();
    processor.processBlock (afterPrepare, midi);
    unprepared.processBlock (withoutPrepare, midi);

    // With cleared filters, silence comes out as exact zero. Without the prepare, the filters'
    // tails from the loud block still ring.
    EXPECT_EQ (afterPrepare.getMagnitude (0, blockSize), 0.0f);
    EXPECT_GT (withoutPrepare.getMagnitude (0, blockSize), 0.0f);
}
