#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OmbriskReverbAudioProcessor;

// The reverb's window: the background picture with the decay and mix sliders, their captions and
// the pass-through toggle, all bound to the processor's parameter tree by attachments.
class OmbriskReverbAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    OmbriskReverbAudioProcessorEditor (OmbriskReverbAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~OmbriskReverbAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    juce::AudioProcessorValueTreeState& valueTreeState;

    std::unique_ptr<SliderAttachment> mixAttachment;
    std::unique_ptr<SliderAttachment> decayAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment;

    std::unique_ptr<juce::Label> decayLabel;
    std::unique_ptr<juce::Label> mixLabel;
    std::unique_ptr<juce::Slider> mixKnob;
    std::unique_ptr<juce::TextButton> bypassButton;
    std::unique_ptr<juce::Slider> decayKnob;

    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbriskReverbAudioProcessorEditor)
};
