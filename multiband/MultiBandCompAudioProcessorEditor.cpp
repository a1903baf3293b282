#include "MultiBandCompAudioProcessorEditor.h"
#include "MultiBandCompAudioProcessor.h"

MultiBandCompAudioProcessorEditor::MultiBandCompAudioProcessorEditor (MultiBandCompAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (730, 480);
}

void MultiBandCompAudioProcessorEditor::paint (juce::Graphics&) {}

void MultiBandCompAudioProcessorEditor::resized() {}
