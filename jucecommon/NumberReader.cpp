/*
 * Reads a decimal number at the start of a JUCE string: whitespace, a sign, digits with an
 * optional point and exponent, or the words nan and inf. The collected characters go to strtod_l
 * under the C locale, and a result that is not finite comes back as no value.
 */
#include "NumberReader.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace
{
    struct Reading
    {
        bool found;                           // the text starts with a number or a word for one
        std::optional<double> value;          // nothing when the number is not finite
        juce::String::CharPointerType end;    // where the number ends
    };

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    // word in lower case; the text may have it in either case.
    bool startsWithWord (juce::String::CharPointerType text, const char* word)
    {
        // Correct only for lower-case letters in word, whose upper-case form is word - 'a' + 'A';
        // a text's terminator matches no letter, so a text that is too short fails.
        for (; *word != 0; ++word, ++text)
            if (*text != static_cast<juce::juce_wchar> (*word) && *text != static_cast<juce::juce_wchar> (*word - 'a' + 'A'))
                return false;

        return true;
    }

    // Appends the digits at text to number and returns how many there were.
    std::size_t takeDigits (juce::String::CharPointerType& text, std::string& number)
    {
        std::size_t count = 0;

        for (; isDigit (*text); ++text, ++count)
            number += static_cast<char> (*text);

        return count;
    }

    double fromCLocale (const std::string& number)
    {
        // Made once and kept; the C locale keeps '.' as the decimal point whatever the process
        // locale is.
        static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
        return strtod_l (number.c_str(), nullptr, cLocale);
    }

    std::optional<double> finite (double value)
    {
        if (std::isfinite (value))
            return value;

        return {};
    }

    Reading readNumberAt (juce::String::CharPointerType text)
    {
        const auto start = text.findEndOfWhitespace();
        text = start;
        std::string number;

        if (*text == '-' || *text == '+')
            number += static_cast<char> (text.getAndAdvance());

        if (startsWithWord (text, "nan") || startsWithWord (text, "inf"))
            return { true, {}, text + 3 };

        auto mantissaDigits = takeDigits (text, number);

        if (*text == '.')
        {
            number += static_cast<char> (text.getAndAdvance());
            mantissaDigits += takeDigits (text, number);
        }

        // A lone sign or point, as in "-" or ".", is no number, and the end goes back to before
        // the whitespace.
        if (mantissaDigits == 0)
            return { false, {}, start };

        if (*text == 'e' || *text == 'E')
        {
            auto exponent = text + 1;
            std::string exponentText { 'e' };

            if (*exponent == '-' || *exponent == '+')
                exponentText += static_cast<char> (exponent.getAndAdvance());

            // An exponent counts only with digits after it: in "2e" or "2e+" the number is 2 and
            // ends before the e.
            if (takeDigits (exponent, exponentText) > 0)
            {
                number += exponentText;
                text = exponent;
            }
        }

        return { true, finite (fromCLocale (number)), text };
    }
}

std::optional<double> NumberReader::readWhole (const juce::String& text)
{
    const auto reading = readNumberAt (text.getCharPointer());

    // Only whitespace may follow: " 1.5 " gives 1.5, "1.5x" gives no value.
    if (! reading.found || ! reading.end.findEndOfWhitespace().isEmpty())
        return {};

    return reading.value;
}

std::optional<double> NumberReader::readStart (const juce::String& text)
{
    const auto reading = readNumberAt (text.getCharPointer());
    return reading.found ? reading.value : 0.0;
}
