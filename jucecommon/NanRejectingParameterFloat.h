#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// juce::AudioParameterFloat that keeps its value when it is set to a value that is not a number
// (host automation, or the text "nan" the host sends for a value), so neither the parameter tree's
// raw value nor an attached slider ever sees NaN. Every number behaves as in AudioParameterFloat:
// values outside 0..1 are clamped, the range, steps and texts are the same.
class NanRejectingParameterFloat : public juce::AudioParameterFloat
{
public:
    NanRejectingParameterFloat (const juce::ParameterID& parameterID,
                                const juce::String& parameterName,
                                const juce::NormalisableRange<float>& normalisableRange,
                                float defaultValue,
                                const juce::AudioParameterFloatAttributes& attributes = {});
};
