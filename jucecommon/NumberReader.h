#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reads the decimal numbers of state chunks and parameter texts: an optional sign, digits with at
// most one decimal point, and an optional exponent, as juce::String::getDoubleValue reads them, or
// the words "nan" and "inf" in any case. The number is converted in the C locale by the C library,
// exponent and all, so a number too large for a double is known as such wherever its exponent
// ends (JUCE's own reader keeps the exponent in an int, which overflows on long exponents).
// A number that is not finite, written as a word or too large for a double, is no value. One too
// small for a double reads as the nearest double, zero or subnormal: it is as finite as before.
class NumberReader
{
public:
    // The whole text as one finite number; whitespace around it is allowed, nothing else.
    static std::optional<double> readWhole (const juce::String& text);

    // The finite number the text starts with, after whitespace; what follows it is ignored, and a
    // text that starts with no number reads as 0, as in juce::String::getDoubleValue.
    static std::optional<double> readStart (const juce::String& text);
};
