/*
 * Tests the Ombrisk reverb processor directly through its JUCE AudioProcessor interface, with no
 * host in between. Parameters are set through the state tree's parameter objects, so the
 * processor's listener sees each change as it would from a host. Outputs are compared sample for
 * sample against ReferencePath, which rebuilds the chain of per-channel reverb networks,
 * first-order filters, soft clip and dry/wet mix from the same parts. Further tests cover the
 * decay-to-RT60 mapping, masterBypass, what prepareToPlay carries over, accepted bus layouts, and
 * state chunks, where a malformed or partly bad chunk changes nothing.
 */
#include "JuceEnvironment.h"
#include "OmbriskReverbAudioProcessor.h"
#include "ReverbNetwork.h"
#include "SoftClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace
{
// Registering at namespace scope runs during static initialisation, so gtest sets the JUCE
// environment up before any test; gtest takes ownership of the object it is handed.
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

// Converts the plain value to the 0-to-1 range and sets it with host notification, so the
// processor's parameter listener runs. JUCE snaps the value to the parameter's interval on the
// way, e.g. decay 20 becomes 20.01.
void setParameter (OmbriskReverbAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Reads the atomic value the processor uses, which is the snapped plain value rather than the
// text: decay's default reads 0.51 though it shows 0.5.
float rawValue (OmbriskReverbAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// A fixed seed makes each call repeat the same stereo samples, so one noise buffer can be fed to
// the processor and to the reference alike.
juce::AudioBuffer<float> noise (int numSamples, float amplitude, unsigned seed)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, dist (random));
    return buffer;
}

void process (OmbriskReverbAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// Processes a copy, so the dry buffer stays untouched for the reference and for comparisons
// against the input.
juce::AudioBuffer<float> processed (OmbriskReverbAudioProcessor& processor, const juce::AudioBuffer<float>& dry)
{
    auto block = dry;
    process (processor, block);
    return block;
}

// Uses exact float equality on the first two channels over a's length; unlike memcmp, 0.0f and
// -0.0f count as equal here.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;
    return true;
}

// The signal path written out once more: network, low-pass, high-pass, soft clip, mix.
class ReferencePath
{
public:
    // A rate of 0 stands for "before the first prepareToPlay": networks at 44100 Hz and tone
    // filters that pass the signal.
    ReferencePath (double rate, bool bypass)
    {
        // Truncates the rate to whole hertz for the networks, so 44100.5 builds them at 44100.
        const int networkRate = rate > 0.0 ? static_cast<int> (rate) : 44100;
        for (auto& network : networks)
        {
            network = std::make_unique<ReverbNetwork> (networkRate, 3.0f, 29.7f, 37.1f, 41.1f, 43.7f, 5.0f, 1.7f, 0.707f, 0.5f);
            network->setBypassed (bypass);
        }

        // With rate 0 the filters stay default-constructed, and the unprepared processor must
        // match that.
        if (rate > 0.0)
        {
            using Coefficients = juce::dsp::IIR::Coefficients<float>;
            for (auto& filter : lowPass)
                filter = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderLowPass (rate, 12000.0f));
            for (auto& filter : highPass)
                filter = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderHighPass (rate, 100.0f));
        }
    }

    // Each sample of each channel goes through its network, then the low-pass, the high-pass and a
    // soft clip at 0.75, in that order, and is then blended with the dry sample by mix and 1 -
    // mix. Filter and network state carries over between calls, so a second call continues where
    // the first left off.
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& dry, float mix)
    {
        juce::AudioBuffer<float> out (2, dry.getNumSamples());
        for (int i = 0; i < dry.getNumSamples(); ++i)
        {
            float wet[2];
            for (size_t c = 0; c < 2; ++c)
            {
                const float x = dry.getSample (static_cast<int> (c), i);
                wet[c] = softClip (highPass[c].processSample (lowPass[c].processSample (networks[c]->process (x))), 0.75f);
            }
            out.setSample (0, i, wet[0] * mix + (1.0f - mix) * dry.getSample (0, i));
            out.setSample (1, i, (1.0f - mix) * dry.getSample (1, i) + mix * wet[1]);
        }
        return out;
    }

private:
    // One network and one filter of each kind per channel, so left and right keep separate state.
    std::unique_ptr<ReverbNetwork> networks[2];
    juce::dsp::IIR::Filter<float> lowPass[2];
    juce::dsp::IIR::Filter<float> highPass[2];
};

constexpr int blockSize = 512;

// Longer than the first comb delay (1309.77 samples at 44100 Hz), so the wet signal shows.
constexpr int signalLength = 4096;
} // namespace

// Below 0.75 in magnitude the clip passes samples exactly. Above that it bends toward ±1, giving
// about 0.9404 at 1.0 and within 1e-6 of ±1 at 100, and it never leaves [-1, 1].
TEST (OmbriskSoftClip, Values)
{
    struct Case { float x; float expected; float tolerance; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },          { 0.5f, 0.5f, 0.0f },        { -0.7499f, -0.7499f, 0.0f },
        { 0.75f, 0.75f, 0.0f },        { -0.75f, -0.75f, 0.0f },    { 1.0f, 0.9404f, 1e-4f },
        { -1.0f, -0.9404f, 1e-4f },    { 100.0f, 1.0f, 1e-6f },     { -100.0f, -1.0f, 1e-6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const float y = softClip (c.x, 0.75f);
        EXPECT_NEAR (y, c.expected, c.tolerance);
        EXPECT_LE (std::fabs (y), 1.0f);
    }
}

// Block 1 runs at the case's mix, block 2 at mix 1, so block 2 also shows that the networks kept
// running while the mix hid them. The input is loud enough to drive the soft clip.
TEST (OmbriskProcessor, OutputFollowsTheMixOfTheClippedFilteredWetSignal)
{
    struct Case { float mix; bool masterBypass; };
    for (const auto c : { Case { 0.0f, false }, Case { 0.25f, false }, Case { 1.0f, false },
                          Case { 0.0f, true }, Case { 0.25f, true }, Case { 1.0f, true } })
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " masterBypass " << c.masterBypass);
        OmbriskReverbAudioProcessor processor;
        processor.prepareToPlay (48000.0, blockSize);
        setParameter (processor, "mix", c.mix);
        setParameter (processor, "masterBypass", c.masterBypass ? 1.0f : 0.0f);
        // The reference gets the same masterBypass for its networks but always runs the filters
        // and clip, so with bypass on and mix above 0 the output still differs from dry.
        ReferencePath reference (48000.0, c.masterBypass);

        // Amplitude 1.5 goes past the clip's 0.75 threshold, so the clipping curve is exercised.
        const auto dry = noise (signalLength, 1.5f, 1);
        const auto block = processed (processor, dry);
        // The reference is given the stored mix rather than c.mix, so any snapping of the value
        // cannot break exact equality.
        EXPECT_TRUE (sameSamples (block, reference.process (dry, rawValue (processor, "mix"))));
        // At mix 0 the output is 1 * dry + 0 * wet, exactly the input; any other mix must change
        // it.
        if (c.mix == 0.0f)
            EXPECT_TRUE (sameSamples (block, dry));
        else
            EXPECT_FALSE (sameSamples (block, dry));

        setParameter (processor, "mix", 1.0f);
        const auto dry2 = noise (signalLength, 1.5f, 2);
        // The same reference object carries its block-1 state into block 2, which is compared at
        // mix 1.
        EXPECT_TRUE (sameSamples (processed (processor, dry2), reference.process (dry2, 1.0f)));
    }
}

TEST (OmbriskProcessor, BeforeTheFirstPrepareTheToneFiltersPassTheSignal)
{
    // The processor is never prepared, so it must run its networks at 44100 Hz and leave its
    // filters unconfigured, as the rate-0 reference does.
    OmbriskReverbAudioProcessor processor;
    setParameter (processor, "mix", 1.0f);
    ReferencePath reference (0.0, false);

    const auto dry = noise (signalLength, 1.5f, 3);
    EXPECT_TRUE (sameSamples (processed (processor, dry), reference.process (dry, 1.0f)));
}

TEST (OmbriskProcessor, HostBypassPassesAudioAndLeavesTheNetworksWhereTheyAre)
{
    OmbriskReverbAudioProcessor bypassed, plain;
    for (auto* processor : { &bypassed, &plain })
        processor->prepareToPlay (44100.0, blockSize);

    const auto dry = noise (signalLength, 0.5f, 4);
    auto block = dry;
    juce::MidiBuffer midi;
    // processBlockBypassed must hand the block back unchanged.
    bypassed.processBlockBypassed (block, midi);
    EXPECT_TRUE (sameSamples (block, dry));

    const auto afterBypass = noise (signalLength, 0.5f, 5);
    // plain has processed nothing yet, so matching it shows the bypassed block advanced neither
    // the networks nor the filters.
    EXPECT_TRUE (sameSamples (processed (bypassed, afterBypass), processed (plain, afterBypass)));
}

// JUCE snaps a float parameter's value to start + n * interval when it is set, so "decay" takes
// 0.61 for 0.6 and 0.51 for 0.5; only the unset default stays at 0.5.
TEST (OmbriskProcessor, ReverbTimeFollowsDecayFromItsFirstNotificationOn)
{
    OmbriskReverbAudioProcessor processor;
    // The default shows 0.5 and reads 0.51, yet both networks start at 3.0 s because no change has
    // reached the listener yet.
    EXPECT_EQ (processor.apvts.getParameter ("decay")->getCurrentValueAsText(), "0.5");
    EXPECT_FLOAT_EQ (rawValue (processor, "decay"), 0.51f);
    EXPECT_EQ (processor.getReverbLeft().getRt60(), 3.0f);
    EXPECT_EQ (processor.getReverbRight().getRt60(), 3.0f);

    struct Case { float decay; float rt60; };
    // RT60 is a quarter of the snapped decay: 0.6 → 0.61 → 0.1525, 0.5 → 0.51 → 0.1275, 20 → 20.01
    // → 5.0025, 60 → 15, 0.01 → 0.0025.
    for (const auto c : { Case { 0.6f, 0.1525f }, Case { 0.5f, 0.1275f }, Case { 60.0f, 15.0f },
                          Case { 0.01f, 0.0025f }, Case { 20.0f, 5.0025f } })
    {
        SCOPED_TRACE (c.decay);
        setParameter (processor, "decay", c.decay);
        EXPECT_FLOAT_EQ (processor.getReverbLeft().getRt60(), c.rt60);
        EXPECT_FLOAT_EQ (processor.getReverbRight().getRt60(), c.rt60);
    }

    // At the shortest decay, every comb's gain must fall below 1e-30.
    setParameter (processor, "decay", 0.01f);
    for (int k = 0; k < ReverbNetwork::numCombs; ++k)
        EXPECT_LT (processor.getReverbRight().getComb (k).getGain(), 1e-30f);
}

TEST (OmbriskProcessor, PassThroughFollowsMasterBypass)
{
    OmbriskReverbAudioProcessor processor;
    EXPECT_FALSE (processor.getReverbLeft().isBypassed());

    // masterBypass drives both networks' bypass flags through the listener, in both directions.
    setParameter (processor, "masterBypass", 1.0f);
    EXPECT_TRUE (processor.getReverbLeft().isBypassed());
    EXPECT_TRUE (processor.getReverbRight().isBypassed());

    setParameter (processor, "masterBypass", 0.0f);
    EXPECT_FALSE (processor.getReverbLeft().isBypassed());
    EXPECT_FALSE (processor.getReverbRight().isBypassed());

    // A NaN handed straight to the listener leaves the networks bypassed.
    processor.parameterChanged ("masterBypass", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (processor.getReverbLeft().isBypassed());

    // IDs are matched exactly as written: "mix" touches neither bypass nor RT60, and "Decay" with
    // a capital letter is not treated as decay, so RT60 stays at 3.0.
    processor.parameterChanged ("mix", 0.0f);
    processor.parameterChanged ("Decay", 4.0f);
    EXPECT_TRUE (processor.getReverbRight().isBypassed());
    EXPECT_EQ (processor.getReverbRight().getRt60(), 3.0f);
}

TEST (OmbriskProcessor, PrepareToPlayKeepsTheSettingsAndClearsTheTail)
{
    OmbriskReverbAudioProcessor processor;
    // Builds a long, loud tail at 44100 Hz with decay 60, turns bypass on, then re-prepares at
    // 48000.
    processor.prepareToPlay (44100.0, blockSize);
    setParameter (processor, "mix", 1.0f);
    setParameter (processor, "decay", 60.0f);
    auto loud = noise (signalLength, 1.0f, 6);
    process (processor, loud);
    setParameter (processor, "masterBypass", 1.0f);

    processor.prepareToPlay (48000.0, blockSize);
    // Re-preparing resizes the networks for the new rate, so comb 0's line becomes 4800 samples (a
    // tenth of the rate). RT60 15 and bypass carry over from before.
    for (const auto* network : { &processor.getReverbLeft(), &processor.getReverbRight() })
    {
        EXPECT_EQ (network->getComb (0).getDelayLine().getLength(), 4800);
        EXPECT_EQ (network->getRt60(), 15.0f);
        EXPECT_TRUE (network->isBypassed());
    }

    // With bypass off again, silence must come out as exact zeros, so nothing of the earlier tail
    // or filter state survived.
    setParameter (processor, "masterBypass", 0.0f);
    juce::AudioBuffer<float> silence (2, 8 * blockSize);
    silence.clear();
    process (processor, silence);
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);
}

// The parameter keeps its value when handed NaN, but the listener takes whatever it is given:
// prepareToPlay carries a NaN over like any other setting, and returns.
TEST (OmbriskProcessor, PrepareToPlayCarriesOverADecayThatIsNotANumber)
{
    OmbriskReverbAudioProcessor processor;
    // The NaN goes straight to the listener and skips the parameter object.
    processor.parameterChanged ("decay", std::numeric_limits<float>::quiet_NaN());
    setParameter (processor, "masterBypass", 1.0f);
    ASSERT_TRUE (std::isnan (processor.getReverbLeft().getRt60()));

    // prepareToPlay must carry over what the listener last received, not the parameter's own
    // value.
    processor.prepareToPlay (48000.0, blockSize);
    EXPECT_TRUE (std::isnan (processor.getReverbLeft().getRt60()));
    EXPECT_TRUE (std::isnan (processor.getReverbRight().getRt60()));
    EXPECT_TRUE (processor.getReverbRight().isBypassed());
}

// The networks run at whole hertz, the tone filters at the host's exact rate.
TEST (OmbriskProcessor, FractionalHostRateBuildsNetworksAtTheTruncatedRate)
{
    OmbriskReverbAudioProcessor processor;
    // 44100.5 truncates to 44100 for the networks: comb 0 gets 4410 samples and allpass 0 gets
    // 882, a fiftieth of the rate.
    processor.prepareToPlay (44100.5, blockSize);
    EXPECT_EQ (processor.getReverbLeft().getComb (0).getDelayLine().getLength(), 4410);
    EXPECT_EQ (processor.getReverbRight().getAllpass (0).getDelayLine().getLength(), 882);

    setParameter (processor, "mix", 1.0f);
    ReferencePath exactRate (44100.5, false);
    ReferencePath wholeRate (44100.0, false);
    const auto dry = noise (signalLength, 0.5f, 7);
    const auto block = processed (processor, dry);
    // Matching the exact-rate reference and not the whole-rate one shows that the filters are
    // built at 44100.5 itself.
    EXPECT_TRUE (sameSamples (block, exactRate.process (dry, 1.0f)));
    EXPECT_FALSE (sameSamples (block, wholeRate.process (dry, 1.0f)));
}

TEST (OmbriskProcessor, AcceptsOnlyStereoInAndOut)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in; Set out; bool supported; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },      { Set::mono(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },       { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },   { Set::create5point1(), Set::create5point1(), false },
    };

    // One processor takes every case in turn, so each rejected layout must leave the stereo layout
    // in place, as the final channel counts check.
    OmbriskReverbAudioProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " -> " + c.out.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported);
        EXPECT_EQ (processor.setBusesLayout (layout), c.supported);
    }
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

// A host that hands over fewer channels than the layout gets its samples back untouched.
TEST (OmbriskProcessor, NarrowBuffersAreLeftAlone)
{
    OmbriskReverbAudioProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);
    setParameter (processor, "mix", 1.0f);

    // A one-channel ramp makes any change visible. The zero-channel buffer below must simply be
    // processed without failing.
    juce::AudioBuffer<float> mono (1, blockSize);
    for (int i = 0; i < blockSize; ++i)
        mono.setSample (0, i, static_cast<float> (i) / blockSize);
    const auto before = mono;
    process (processor, mono);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (mono.getSample (0, i), before.getSample (0, i));

    juce::AudioBuffer<float> none (0, blockSize);
    process (processor, none);
}

namespace
{
juce::MemoryBlock chunkOf (OmbriskReverbAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// Wraps handwritten XML in JUCE's binary header, the form setStateInformation reads. parseXML must
// succeed, because its result is dereferenced.
juce::MemoryBlock chunkFromXml (const char* xml)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (juce::String (xml)), chunk);
    return chunk;
}

void restore (OmbriskReverbAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

// Snapshot of everything a restore could change: the three raw parameter values and each network's
// RT60 and bypass. == compares every field exactly.
struct Settings
{
    float mix, decay, masterBypass, rt60Left, rt60Right;
    bool bypassLeft, bypassRight;

    explicit Settings (OmbriskReverbAudioProcessor& p)
        : mix (rawValue (p, "mix")), decay (rawValue (p, "decay")), masterBypass (rawValue (p, "masterBypass")),
          rt60Left (p.getReverbLeft().getRt60()), rt60Right (p.getReverbRight().getRt60()),
          bypassLeft (p.getReverbLeft().isBypassed()), bypassRight (p.getReverbRight().isBypassed())
    {
    }

    bool operator== (const Settings& o) const
    {
        return mix == o.mix && decay == o.decay && masterBypass == o.masterBypass && rt60Left == o.rt60Left
            && rt60Right == o.rt60Right && bypassLeft == o.bypassLeft && bypassRight == o.bypassRight;
    }
};

// Values away from the defaults; decay 20 snaps to 20.01 on the way in.
void setNonDefaults (OmbriskReverbAudioProcessor& processor)
{
    setParameter (processor, "mix", 0.3f);
    setParameter (processor, "decay", 20.0f);
    setParameter (processor, "masterBypass", 1.0f);
}
} // namespace

TEST (OmbriskProcessorState, RestoreSetsTheParametersAndTheNetworksFollow)
{
    OmbriskReverbAudioProcessor source;
    setNonDefaults (source);

    OmbriskReverbAudioProcessor target;
    target.prepareToPlay (48000.0, blockSize);
    restore (target, chunkOf (source));
    EXPECT_TRUE (Settings (target) == Settings (source));
    EXPECT_FLOAT_EQ (rawValue (target, "decay"), 20.01f);
    // The networks follow the restored decay: 20.01 * 0.25 = 5.0025 s.
    EXPECT_FLOAT_EQ (target.getReverbLeft().getRt60(), 20.01f * 0.25f);
    EXPECT_TRUE (target.getReverbRight().isBypassed());

    // Unknown parameters are skipped; parameters the chunk leaves out keep their values.
    restore (target, chunkFromXml (R"(<parameters><PARAM id="width" value="3"/><PARAM id="mix" value="0.7"/></parameters>)"));
    EXPECT_FLOAT_EQ (rawValue (target, "mix"), 0.7f);
    EXPECT_FLOAT_EQ (rawValue (target, "decay"), 20.01f);
    EXPECT_TRUE (target.getReverbLeft().isBypassed());
}

// A fresh effect runs at 3.0 s while "decay" shows its default; restoring that same default makes
// the networks follow it like any other change.
TEST (OmbriskProcessorState, RestoringUnchangedValuesStillSetsTheNetworks)
{
    OmbriskReverbAudioProcessor source, target;
    restore (target, chunkOf (source));
    // An untouched source's chunk still holds decay 0.51, and restoring it moves the target's
    // networks from 3.0 s to 0.51 * 0.25 = 0.1275 s.
    EXPECT_FLOAT_EQ (target.getReverbLeft().getRt60(), 0.51f * 0.25f);
    EXPECT_FLOAT_EQ (target.getReverbRight().getRt60(), 0.51f * 0.25f);
    EXPECT_FALSE (target.getReverbLeft().isBypassed());
}

TEST (OmbriskProcessorState, MalformedTruncatedOrForeignChunksChangeNothing)
{
    OmbriskReverbAudioProcessor source;
    const auto good = chunkOf (source);
    // cut keeps the first size bytes of the good chunk.
    auto cut = [&] (size_t size) { return juce::MemoryBlock (good.getData(), size); };
    // The header's two little-endian words: the magic at byte 0, the XML's length at byte 4.
    auto withHeaderWord = [&] (int offset, juce::uint32 word)
    {
        auto chunk = good;
        // swapIfBigEndian makes the word's bytes land little-endian on any machine, matching the
        // header's byte order.
        const auto bytes = juce::ByteOrder::swapIfBigEndian (word);
        chunk.copyFrom (&bytes, offset, 4);
        return chunk;
    };

    struct Case { const char* what; juce::MemoryBlock chunk; };
    // Covers truncations, a magic off by one, a zero length, and well-formed trees that fail on
    // the root name, the element's case, an unknown-only parameter, or a bad or missing value. The
    // last two also carry a valid mix of 0.9, which must not be applied either.
    const Case cases[] = {
        { "empty", {} },
        { "header only", cut (8) },
        { "half", cut (good.getSize() / 2) },
        { "without the closing tag", cut (good.getSize() - 8) },
        { "wrong magic", withHeaderWord (0, 0x21324357) },
        { "length zero", withHeaderWord (4, 0) },
        { "garbage", juce::MemoryBlock ("\x56\x43\x32\x21\x05\0\0\0<<<<<\0", 14) },
        { "foreign root", chunkFromXml (R"(<savedParams><PARAM id="mix" value="0.9"/></savedParams>)") },
        { "root in other case", chunkFromXml (R"(<Parameters><PARAM id="mix" value="0.9"/></Parameters>)") },
        { "child in other case", chunkFromXml (R"(<parameters><param id="mix" value="0.9"/></parameters>)") },
        { "no known parameter", chunkFromXml (R"(<parameters><PARAM id="width" value="0.9"/></parameters>)") },
        { "value not a number",
          chunkFromXml (R"(<parameters><PARAM id="mix" value="0.9"/><PARAM id="decay" value="long"/></parameters>)") },
        { "value missing", chunkFromXml (R"(<parameters><PARAM id="mix" value="0.9"/><PARAM id="decay"/></parameters>)") },
    };

    // A fresh target also shows whether the networks were made to follow "decay".
    for (const bool fresh : { true, false })
    {
        // Each case gets a new target, so no restore affects the next case. A fresh target would
        // move from 3.0 s to 0.1275 s if any restore reached its networks.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << (fresh ? ", fresh" : ", changed"));
            OmbriskReverbAudioProcessor target;
            if (! fresh)
                setNonDefaults (target);
            const Settings before (target);
            restore (target, c.chunk);
            EXPECT_TRUE (Settings (target) == before);
        }
    }

    OmbriskReverbAudioProcessor target;
    // A null pointer with size 0 must leave the networks at their starting 3.0 s.
    target.setStateInformation (nullptr, 0);
    EXPECT_EQ (target.getReverbLeft().getRt60(), 3.0f);
}
