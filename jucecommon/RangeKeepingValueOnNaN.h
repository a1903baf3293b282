#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A copy of mapping that converts and snaps every number as mapping does, but snaps a value that
// is not a number to currentValue() (in the range's own units). A parameter built on it keeps its
// value when a host hands it NaN: JUCE's float parameter stores the snapped value, and the
// parameter attachments, which see the NaN the framework passes to every listener, convert it to
// the current value instead.
juce::NormalisableRange<float> rangeKeepingValueOnNaN (const juce::NormalisableRange<float>& mapping,
                                                       std::function<float()> currentValue);
