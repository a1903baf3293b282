/*
 * Builds a copy of a float range whose snapping function swaps NaN for the current value, then
 * clamps and snaps it inside whatever start and end it is called with.
 */
#include "RangeKeepingValueOnNaN.h"

#include <cmath>

juce::NormalisableRange<float> rangeKeepingValueOnNaN (const juce::NormalisableRange<float>& mapping,
                                                       std::function<float()> currentValue)
{
    auto snap = [mapping, currentValue = std::move (currentValue)] (float start, float end, float value)
    {
        auto bounds = mapping;
        bounds.start = start;
        bounds.end = end;
        return bounds.snapToLegalValue (std::isnan (value) ? currentValue() : value);
    };

    // A range built from functions starts with its own interval and skew, so these lines copy
    // mapping's values after construction; with no conversion functions given, it converts by that
    // skew as mapping does.
    juce::NormalisableRange<float> range { mapping.start, mapping.end, nullptr, nullptr, std::move (snap) };
    range.interval = mapping.interval;
    range.skew = mapping.skew;
    range.symmetricSkew = mapping.symmetricSkew;
    return range;
}
