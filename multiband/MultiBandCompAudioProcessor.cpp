#include "MultiBandCompAudioProcessor.h"

#include "FilterLimits.h"
#include "MultiBandCompAudioProcessorEditor.h"
#include "NanRejectingParameterBool.h"
#include "NanRejectingParameterFloat.h"
#include "NumberReader.h"
#include "ParameterIds.h"
#include "StateChunkReader.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The meters are handed the address of a band's left value and find its right value next to it;
// the audio thread publishes without locks.
static_assert (sizeof (MultiBandCompAudioProcessor::gainReductionDb)
               == sizeof (std::atomic<float>) * MultiBandCompAudioProcessor::numBands * MultiBandCompAudioProcessor::numChannels);
static_assert (std::atomic<float>::is_always_lock_free);

namespace
{
    const juce::Identifier stateType { "savedParams" };
    const juce::Identifier parameterElement { "PARAM" };
    const juce::Identifier idAttribute { "id" };
    const juce::Identifier valueAttribute { "value" };

    constexpr int parameterVersion = 1;

    // The longest block the engine keeps buffers for. Hosts use a few thousand samples at most;
    // an announcement beyond this is taken as this, and longer blocks run through in pieces.
    constexpr int largestPreparedBlock = 1 << 16;

    struct FloatParameterShape
    {
        float start, end, interval, skew, defaultValue;
        const char* label;
    };

    constexpr FloatParameterShape crossoverLowShape  { 20.0f, 15000.0f, 1.0f, 0.25f, 100.0f, "Hz" };
    constexpr FloatParameterShape crossoverMidShape  { 20.0f, 15000.0f, 1.0f, 0.25f, 1000.0f, "Hz" };
    constexpr FloatParameterShape crossoverHighShape { 20.0f, 15000.0f, 1.0f, 0.25f, 10000.0f, "Hz" };
    constexpr FloatParameterShape thresholdShape     { -40.0f, 0.0f, 0.1f, 1.0f, -24.0f, "dB" };
    constexpr FloatParameterShape attackShape        { 0.5f, 100.0f, 0.5f, 1.0f, 3.6f, "ms" };
    constexpr FloatParameterShape releaseShape       { 1.0f, 1100.0f, 1.0f, 1.0f, 150.0f, "ms" };
    constexpr FloatParameterShape ratioShape         { 1.0f, 16.0f, 1.0f, 1.0f, 4.0f, " : 1" };
    constexpr FloatParameterShape makeUpShape        { -10.0f, 20.0f, 0.1f, 1.0f, 12.0f, "dB" };

    std::unique_ptr<juce::RangedAudioParameter> makeFloatParameter (const juce::String& id,
                                                                    const juce::String& name,
                                                                    const FloatParameterShape& shape)
    {
        return std::make_unique<NanRejectingParameterFloat> (
            juce::ParameterID { id, parameterVersion },
            name,
            juce::NormalisableRange<float> { shape.start, shape.end, shape.interval, shape.skew, false },
            shape.defaultValue,
            juce::AudioParameterFloatAttributes().withLabel (shape.label));
    }

    std::unique_ptr<juce::RangedAudioParameter> makeSwitchParameter (const juce::String& id,
                                                                     const juce::String& name,
                                                                     bool defaultValue)
    {
        return std::make_unique<NanRejectingParameterBool> (juce::ParameterID { id, parameterVersion },
                                                            name,
                                                            defaultValue);
    }

    juce::String bandName (int bandIndex, const char* suffix)
    {
        return "Band " + juce::String (bandIndex + 1) + suffix;
    }

    // The value of a PARAM element with an id and a finite number for its value; nothing for any
    // other element.
    std::optional<float> parameterValue (const juce::XmlElement& element)
    {
        if (! element.hasTagName (parameterElement) || ! element.hasAttribute (idAttribute))
            return {};

        const auto value = NumberReader::readWhole (element.getStringAttribute (valueAttribute));

        if (! value.has_value())
            return {};

        return static_cast<float> (*value);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MultiBandCompAudioProcessor();
}

MultiBandCompAudioProcessor::MultiBandCompAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr)
{
    for (auto& band : gainReductionDb)
        for (auto& value : band)
            value.store (0.0f, std::memory_order_relaxed);

    addParameters();
    apvts.state = juce::ValueTree (stateType);
    engine.linkParameters (apvts);
}

MultiBandCompAudioProcessor::~MultiBandCompAudioProcessor() = default;

// Host index order: the three crossovers from low to high, lock, then six parameters per band.
void MultiBandCompAudioProcessor::addParameters()
{
    apvts.createAndAddParameter (makeFloatParameter (ParameterIds::crossoverLow, "Crossover Frequency 1", crossoverLowShape));
    apvts.createAndAddParameter (makeFloatParameter (ParameterIds::crossoverMid, "Crossover Frequency 2", crossoverMidShape));
    apvts.createAndAddParameter (makeFloatParameter (ParameterIds::crossoverHigh, "Crossover Frequency 3", crossoverHighShape));
    apvts.createAndAddParameter (makeSwitchParameter (ParameterIds::lock, "Lock Mode", true));

    for (int i = 0; i < numBands; ++i)
    {
        using ParameterIds::forBand;
        apvts.createAndAddParameter (makeFloatParameter (forBand (ParameterIds::threshold, i), bandName (i, " Threshold"), thresholdShape));
        apvts.createAndAddParameter (makeFloatParameter (forBand (ParameterIds::attack, i), bandName (i, " Attack"), attackShape));
        apvts.createAndAddParameter (makeFloatParameter (forBand (ParameterIds::release, i), bandName (i, " Release"), releaseShape));
        apvts.createAndAddParameter (makeFloatParameter (forBand (ParameterIds::ratio, i), bandName (i, " Ratio"), ratioShape));
        apvts.createAndAddParameter (makeFloatParameter (forBand (ParameterIds::makeUp, i), bandName (i, " Make Up"), makeUpShape));
        apvts.createAndAddParameter (makeSwitchParameter (forBand (ParameterIds::solo, i), bandName (i, " Solo"), false));
    }
}

const juce::String MultiBandCompAudioProcessor::getName() const
{
    return "Vantorq";
}

// A sample rate the filters cannot run at, or a block size below one sample, leaves the engine
// unprepared: blocks pass through untouched, as before the first preparation.
void MultiBandCompAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (! FilterLimits::isUsableSampleRate (sampleRate) || samplesPerBlock <= 0)
    {
        engine.sampleRate = 0.0;
        engine.blockSize = 0;
        return;
    }

    const auto capacity = std::min (samplesPerBlock, largestPreparedBlock);
    engine.sampleRate = sampleRate;
    engine.blockSize = capacity;
    engine.prepare (sampleRate, capacity);
}

void MultiBandCompAudioProcessor::releaseResources()
{
}

bool MultiBandCompAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void MultiBandCompAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto i = getTotalNumInputChannels(); i < getTotalNumOutputChannels(); ++i)
        buffer.clear (i, 0, buffer.getNumSamples());

    engine.updateParameters (apvts);

    GainChanges deepest {};
    processInPieces (buffer, deepest);
    publishGainReduction (deepest);
}

// The engine's buffers hold blockSize samples of two channels, so a longer block (the host broke
// its announcement, or announced more than the engine keeps buffers for) runs through it in
// pieces; the gain change published is the deepest of all pieces.
void MultiBandCompAudioProcessor::processInPieces (juce::AudioBuffer<float>& buffer, GainChanges& deepest)
{
    if (engine.blockSize <= 0)
        return;

    const auto channels = std::min (buffer.getNumChannels(), numChannels);
    const auto total = channels > 0 ? buffer.getNumSamples() : 0;
    auto start = 0;

    do
    {
        const auto length = std::min (engine.blockSize, total - start);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start, length);
        engine.process (piece);

        for (int b = 0; b < numBands; ++b)
            for (int c = 0; c < numChannels; ++c)
                deepest[b][c] = std::min (deepest[b][c], engine.gainReductionMin[b][c]);

        start += length;
    }
    while (start < total);
}

void MultiBandCompAudioProcessor::publishGainReduction (const GainChanges& deepest)
{
    for (size_t b = 0; b < numBands; ++b)
        for (size_t c = 0; c < numChannels; ++c)
            gainReductionDb[b][c].store (-1.0f * deepest[b][c], std::memory_order_relaxed);
}

double MultiBandCompAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool MultiBandCompAudioProcessor::acceptsMidi() const { return false; }
bool MultiBandCompAudioProcessor::producesMidi() const { return false; }
bool MultiBandCompAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MultiBandCompAudioProcessor::createEditor()
{
    return new MultiBandCompAudioProcessorEditor (*this, apvts);
}

bool MultiBandCompAudioProcessor::hasEditor() const { return true; }

int MultiBandCompAudioProcessor::getNumPrograms() { return 1; }
int MultiBandCompAudioProcessor::getCurrentProgram() { return 0; }
void MultiBandCompAudioProcessor::setCurrentProgram (int) {}
const juce::String MultiBandCompAudioProcessor::getProgramName (int) { return {}; }
void MultiBandCompAudioProcessor::changeProgramName (int, const juce::String&) {}

void MultiBandCompAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    const auto xml = state.createXml();
    copyXmlToBinary (*xml, destData);
}

// Restores the parameters from a chunk in the layout getStateInformation writes. A chunk that is
// truncated, does not parse, has another root or holds anything but PARAM elements with an id and
// a numeric value changes nothing. IDs this processor does not know are passed over.
void MultiBandCompAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateChunkReader::read (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    // Every element is read before anything changes, so that one bad element changes nothing.
    std::vector<std::pair<juce::RangedAudioParameter*, float>> restored;

    for (const auto* child : xml->getChildIterator())
    {
        const auto value = parameterValue (*child);

        if (! value.has_value())
            return;

        if (auto* parameter = apvts.getParameter (child->getStringAttribute (idAttribute)))
            restored.emplace_back (parameter, *value);
    }

    // The limits the crossovers were kept apart by belong to the values being replaced; they are
    // reset before the first value is written, so the restored crossovers start afresh, as in a new
    // instance, for the editor's crossover knobs as for the blocks. Blocks go on meanwhile, but none
    // touches the crossovers until the last value is in place, and none waits for the restore,
    // which reports every value to the host and the editor on its way.
    const auto restoring = engine.beginRestore();

    for (const auto& [parameter, value] : restored)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
