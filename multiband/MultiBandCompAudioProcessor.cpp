#include "MultiBandCompAudioProcessor.h"
#include "MultiBandCompAudioProcessorEditor.h"

MultiBandCompAudioProcessor::MultiBandCompAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessorEditor* MultiBandCompAudioProcessor::createEditor()
{
    return new MultiBandCompAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MultiBandCompAudioProcessor();
}
