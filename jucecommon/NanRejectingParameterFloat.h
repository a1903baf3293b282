#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// juce::AudioParameterFloat that keeps its value when it is set to a value that is not a number
// (host automation, or the text "nan" the host sends for a value), so neither the parameter tree's
// raw value nor an attached slider ever sees NaN. Every number behaves as in AudioParameterFloat:
// values outside 0..1 are clamped, the range, steps and texts are the same. A text the host sends
// for a value is read as AudioParameterFloat reads it by default, except that a number that is not
// finite ("nan", "inf", or one too large for a double) leaves the value as it is.
class NanRejectingParameterFloat : public juce::AudioParameterFloat
{
public:
    NanRejectingParameterFloat (const juce::ParameterID& parameterID,
                                const juce::String& parameterName,
                                const juce::NormalisableRange<float>& normalisableRange,
                                float defaultValue,
                                const juce::AudioParameterFloatAttributes& attributes = {});

    float getValueForText (const juce::String& text) const override;
};
