#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MultiBandCompAudioProcessor;

class MultiBandCompAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit MultiBandCompAudioProcessorEditor (MultiBandCompAudioProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;
};
