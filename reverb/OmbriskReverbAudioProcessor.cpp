#include "OmbriskReverbAudioProcessor.h"
#include "FilterLimits.h"
#include "NanRejectingParameterBool.h"
#include "NanRejectingParameterFloat.h"
#include "NumberReader.h"
#include "OmbriskReverbAudioProcessorEditor.h"
#include "ParameterIDs.h"
#include "SoftClip.h"
#include "StateChunkReader.h"

#include <memory>

namespace
{
const juce::Identifier stateType { "parameters" };
const juce::String parameterTag { "PARAM" };

constexpr int initialNetworkRate = 44100;
constexpr float initialRt60 = 3.0f;
constexpr float combDelaysMs[] = { 29.7f, 37.1f, 41.1f, 43.7f };
constexpr float allpassDelaysMs[] = { 5.0f, 1.7f };
constexpr float allpassGains[] = { 0.707f, 0.5f };

constexpr double rt60PerDecay = 0.25;
constexpr float toneLowPassHz = 12000.0f;
constexpr float toneHighPassHz = 100.0f;
constexpr float softClipThreshold = 0.75f;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // "mix" has the range AudioParameterFloat's minimum/maximum/default constructor gives it.
    layout.add (std::make_unique<NanRejectingParameterFloat> (juce::ParameterID { ParameterIDs::mix, 0 }, "mix",
                                                              juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f), 0.5f));
    layout.add (std::make_unique<NanRejectingParameterFloat> (juce::ParameterID { ParameterIDs::decay, 0 }, "Decay",
                                                              juce::NormalisableRange<float> (0.01f, 60.0f, 0.1f, 1.0f),
                                                              0.5f));
    layout.add (std::make_unique<NanRejectingParameterBool> (juce::ParameterID { ParameterIDs::masterBypass, 0 }, "MasterBypass", false));
    return layout;
}

// Every network is built at its rate with the initial reverb time; the listener's settings follow.
ReverbNetwork* createNetwork (int sampleRate)
{
    return new ReverbNetwork (sampleRate, initialRt60,
                              combDelaysMs[0], combDelaysMs[1], combDelaysMs[2], combDelaysMs[3],
                              allpassDelaysMs[0], allpassDelaysMs[1],
                              allpassGains[0], allpassGains[1]);
}
} // namespace

OmbriskReverbAudioProcessor::OmbriskReverbAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, stateType, createParameterLayout()),
      mix (*apvts.getRawParameterValue (ParameterIDs::mix)),
      reverbLeft (createNetwork (initialNetworkRate)),
      reverbRight (createNetwork (initialNetworkRate)),
      latestRt60 (initialRt60)
{
    apvts.addParameterListener (ParameterIDs::decay, this);
    apvts.addParameterListener (ParameterIDs::masterBypass, this);
}

OmbriskReverbAudioProcessor::~OmbriskReverbAudioProcessor()
{
    delete reverbRight.load();
    delete reverbLeft.load();
}

const juce::String OmbriskReverbAudioProcessor::getName() const
{
    return "Ombrisk";
}

void OmbriskReverbAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // At a rate the networks cannot run at, everything stays as it was prepared before.
    if (! FilterLimits::isUsableSampleRate (sampleRate))
        return;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // The tone filters' corners stay where the filters are stable (the 12 kHz low-pass's would not
    // at 24 kHz and below).
    const float lowPassHz = FilterLimits::stableCorner (toneLowPassHz, sampleRate);
    const float highPassHz = FilterLimits::stableCorner (toneHighPassHz, sampleRate);
    toneLowPassLeft = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderLowPass (sampleRate, lowPassHz));
    toneLowPassRight = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderLowPass (sampleRate, lowPassHz));
    toneHighPassLeft = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderHighPass (sampleRate, highPassHz));
    toneHighPassRight = juce::dsp::IIR::Filter<float> (Coefficients::makeFirstOrderHighPass (sampleRate, highPassHz));

    // The networks run at the host's rate truncated to whole hertz.
    const auto networkRate = static_cast<int> (sampleRate);
    const std::unique_ptr<ReverbNetwork> oldLeft { reverbLeft.exchange (createNetwork (networkRate)) };
    const std::unique_ptr<ReverbNetwork> oldRight { reverbRight.exchange (createNetwork (networkRate)) };

    // A listener that picked up the old networks may still be writing to them.
    listenerGate.waitForEarlierListeners();

    followLatestSettings();
}

void OmbriskReverbAudioProcessor::followLatestSettings()
{
    // A listener running now writes its value to the new networks after storing it, so repeating
    // until no setting came in meanwhile leaves the newest one in place.
    for (;;)
    {
        const unsigned storedBefore = settingsStored.load();
        const float rt60 = latestRt60.load();
        const bool bypass = latestBypass.load();

        reverbLeft.load()->setRt60 (rt60);
        reverbRight.load()->setRt60 (rt60);
        reverbLeft.load()->setBypassed (bypass);
        reverbRight.load()->setBypassed (bypass);

        if (settingsStored.load() == storedBefore)
            return;
    }
}

void OmbriskReverbAudioProcessor::releaseResources()
{
}

bool OmbriskReverbAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void OmbriskReverbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Lets the tail fall to zero instead of lingering in slow subnormal numbers.
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    // The signal path needs both channels; a narrower buffer passes through untouched.
    if (buffer.getNumChannels() < 2)
        return;

    const float wetGain = mix.load();
    const float dryGain = 1.0f - wetGain;

    auto& left = *reverbLeft.load (std::memory_order_relaxed);
    auto& right = *reverbRight.load (std::memory_order_relaxed);
    float* leftSamples = buffer.getWritePointer (0);
    float* rightSamples = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        const float dryLeft = leftSamples[i];
        const float dryRight = rightSamples[i];

        // A sample that is not finite would stay in the feedback of the networks and tone filters
        // for good, and so would the infinity a sample near the float range's end leaves in the
        // feedback sums: the wet path takes silence in place of the first and the largest safe
        // sample in place of the second. Every other sample enters unchanged.
        float wetLeft = left.process (FilterLimits::safeInput (dryLeft));
        float wetRight = right.process (FilterLimits::safeInput (dryRight));

        wetLeft = toneLowPassLeft.processSample (wetLeft);
        wetRight = toneLowPassRight.processSample (wetRight);
        wetLeft = toneHighPassLeft.processSample (wetLeft);
        wetRight = toneHighPassRight.processSample (wetRight);

        wetLeft = softClip (wetLeft, softClipThreshold);
        wetRight = softClip (wetRight, softClipThreshold);

        leftSamples[i] = wetLeft * wetGain + dryGain * dryLeft;
        rightSamples[i] = dryGain * dryRight + wetGain * wetRight;
    }

    const int lastOutput = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (int channel = getTotalNumInputChannels(); channel < lastOutput; ++channel)
        buffer.clear (channel, 0, numSamples);
}

void OmbriskReverbAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

double OmbriskReverbAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool OmbriskReverbAudioProcessor::acceptsMidi() const
{
    return false;
}

bool OmbriskReverbAudioProcessor::producesMidi() const
{
    return false;
}

bool OmbriskReverbAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* OmbriskReverbAudioProcessor::createEditor()
{
    return new OmbriskReverbAudioProcessorEditor (*this, apvts);
}

bool OmbriskReverbAudioProcessor::hasEditor() const
{
    return true;
}

int OmbriskReverbAudioProcessor::getNumPrograms()
{
    return 1;
}

int OmbriskReverbAudioProcessor::getCurrentProgram()
{
    return 0;
}

void OmbriskReverbAudioProcessor::setCurrentProgram (int)
{
}

const juce::String OmbriskReverbAudioProcessor::getProgramName (int)
{
    return {};
}

void OmbriskReverbAudioProcessor::changeProgramName (int, const juce::String&)
{
}

void OmbriskReverbAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    const std::unique_ptr<juce::XmlElement> xml (state.createXml());
    copyXmlToBinary (*xml, destData);
}

void OmbriskReverbAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateChunkReader::read (data, sizeInBytes);

    // Tag names are compared exactly: JUCE's hasTagName ignores case.
    if (xml == nullptr || xml->getTagName() != stateType.toString())
        return;

    // Read every known parameter first, so that a chunk with one bad value changes nothing.
    juce::Array<std::pair<juce::RangedAudioParameter*, float>> restored;

    for (auto* element : xml->getChildIterator())
    {
        if (element->getTagName() != parameterTag)
            continue;

        if (auto* parameter = apvts.getParameter (element->getStringAttribute ("id")))
        {
            const auto value = NumberReader::readWhole (element->getStringAttribute ("value"));

            if (! value.has_value())
                return;

            restored.add ({ parameter, static_cast<float> (*value) });
        }
    }

    if (restored.isEmpty())
        return;

    for (const auto& [parameter, value] : restored)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    // The networks follow the restored settings even where a value did not change.
    parameterChanged (ParameterIDs::decay, apvts.getRawParameterValue (ParameterIDs::decay)->load());
    parameterChanged (ParameterIDs::masterBypass, apvts.getRawParameterValue (ParameterIDs::masterBypass)->load());
}

void OmbriskReverbAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIDs::masterBypass)
    {
        const bool bypass = newValue != 0.0f;
        latestBypass.store (bypass);
        settingsStored.fetch_add (1);

        const int ticket = listenerGate.enter();
        reverbLeft.load()->setBypassed (bypass);
        reverbRight.load()->setBypassed (bypass);
        listenerGate.leave (ticket);
    }

    if (parameterID == ParameterIDs::decay)
    {
        const auto rt60 = static_cast<float> (static_cast<double> (newValue) * rt60PerDecay);
        latestRt60.store (rt60);
        settingsStored.fetch_add (1);

        const int ticket = listenerGate.enter();
        reverbLeft.load()->setRt60 (rt60);
        reverbRight.load()->setRt60 (rt60);
        listenerGate.leave (ticket);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OmbriskReverbAudioProcessor();
}
