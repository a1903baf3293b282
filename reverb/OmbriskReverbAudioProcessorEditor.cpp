#include "OmbriskReverbAudioProcessorEditor.h"
#include "OmbriskReverbAudioProcessor.h"

OmbriskReverbAudioProcessorEditor::OmbriskReverbAudioProcessorEditor (OmbriskReverbAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (464, 464);
}

void OmbriskReverbAudioProcessorEditor::paint (juce::Graphics&) {}

void OmbriskReverbAudioProcessorEditor::resized() {}
