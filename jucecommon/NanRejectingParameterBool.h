#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// juce::AudioParameterBool that keeps its value when it is set to a value that is not a number.
// AudioParameterBool stores whatever it is given, and its store is private, so this class holds
// the value itself: read it through getValue(), as the framework, the parameter tree and the
// attachments do (AudioParameterBool::get() still reports the default). Every number is stored
// and read back as AudioParameterBool does, and the texts are the same.
class NanRejectingParameterBool : public juce::AudioParameterBool
{
public:
    NanRejectingParameterBool (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override;

private:
    float getValue() const override;
    void setValue (float newValue) override;

    std::atomic<float> value;
    const juce::NormalisableRange<float> range;
};
