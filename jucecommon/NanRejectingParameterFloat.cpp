/*
 * The base float parameter keeps its own storage; only the range and the text reading are wrapped,
 * and both fall back to the parameter's current value.
 */
#include "NanRejectingParameterFloat.h"

#include "NumberReader.h"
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

float NanRejectingParameterFloat::getValueForText (const juce::String& text) const
{
    const auto number = NumberReader::readStart (text);
    // Text with no number at its start, such as "abc", reads as the number 0; "nan" or "1e999"
    // reads as the current value, so the parameter stays where it was.
    return convertTo0to1 (number.has_value() ? static_cast<float> (*number) : get());
}
