#include "OmbriskReverbAudioProcessor.h"
#include "OmbriskReverbAudioProcessorEditor.h"

OmbriskReverbAudioProcessor::OmbriskReverbAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessorEditor* OmbriskReverbAudioProcessor::createEditor()
{
    return new OmbriskReverbAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OmbriskReverbAudioProcessor();
}
