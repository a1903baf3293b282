#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OmbriskReverbAudioProcessor;

class OmbriskReverbAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit OmbriskReverbAudioProcessorEditor (OmbriskReverbAudioProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;
};
