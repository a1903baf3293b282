#include "NanRejectingParameterFloat.h"

#include "RangeKeepingValueOnNaN.h"

NanRejectingParameterFloat::NanRejectingParameterFloat (const juce::ParameterID& parameterID,
                                                        const juce::String& parameterName,
                                                        const juce::NormalisableRange<float>& normalisableRange,
                                                        float defaultValue,
                                                        const juce::AudioParameterFloatAttributes& attributes)
    : juce::AudioParameterFloat (parameterID,
                                 parameterName,
                                 rangeKeepingValueOnNaN (normalisableRange, [this] { return get(); }),
                                 defaultValue,
                                 attributes)
{
}
