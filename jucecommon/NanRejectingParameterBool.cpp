/*
 * The switch keeps its normalised value in its own atomic, which the overridden getter and setter
 * read and write, and keeps NaN out of it.
 */
#include "NanRejectingParameterBool.h"

#include "RangeKeepingValueOnNaN.h"

#include <cmath>

namespace
{
    // Zero to one in steps of one: the switch's two positions.
    const juce::NormalisableRange<float> switchRange { 0.0f, 1.0f, 1.0f };
}

NanRejectingParameterBool::NanRejectingParameterBool (const juce::ParameterID& parameterID,
                                                      const juce::String& parameterName,
                                                      bool defaultValue)
    : juce::AudioParameterBool (parameterID, parameterName, defaultValue),
      value (defaultValue ? 1.0f : 0.0f),
      range (rangeKeepingValueOnNaN (switchRange, [this] { return value.load(); }))
{
}

const juce::NormalisableRange<float>& NanRejectingParameterBool::getNormalisableRange() const
{
    return range;
}

float NanRejectingParameterBool::getValue() const
{
    return value;
}

void NanRejectingParameterBool::setValue (float newValue)
{
    // A NaN leaves the stored value as it was; any other number is stored as given.
    if (! std::isnan (newValue))
        value = newValue;
}
