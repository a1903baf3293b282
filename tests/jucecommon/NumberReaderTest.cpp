// The reader of the numbers in state chunks and parameter texts: what it refuses, and that every
// text JUCE's own reader reads to a finite number reads the same.

#include "NumberReader.h"
#include "OverflowingNumbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // An empty value means the reader must refuse the text.
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
}

TEST (NumberReader, ReadWholeTakesOnlyAFiniteNumberWithWhitespaceAround)
{
    // Underflow reads as zero (1e-400 gives 0), while a subnormal such as 4e-320 is kept. A zero
    // mantissa with a huge exponent is 0, not an overflow. Hexadecimal, commas, units, words and
    // exponents without digits are refused.
    const Case cases[] {
        { "0.5", 0.5 }, { " 0.5\t\n", 0.5 }, { "-0", 0.0 }, { "+1", 1.0 }, { "1e3", 1000.0 }, { "2.5E-1", 0.25 },
        { ".5", 0.5 }, { "5.", 5.0 }, { "00012", 12.0 }, { "1e+2", 100.0 }, { "1e308", 1.0e308 },
        { "1e-400", 0.0 }, { "-1e-99999999999", 0.0 }, { "4e-320", 4.0e-320 }, { "0e99999999999", 0.0 },
        { "", {} }, { "  ", {} }, { ".", {} }, { "-", {} }, { "e5", {} }, { "1e", {} }, { "1e+", {} },
        { "1-2", {} }, { "1.2.3", {} }, { "0x10", {} }, { "1,5", {} }, { "50 Hz", {} }, { "fifty", {} },
        { "nan", {} }, { "-NaN", {} }, { "inf", {} }, { "-Infinity", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberReader::readWhole (c.text), c.value) << '"' << c.text << '"';

    // Every overflowing text is refused, including those whose exponent does not fit an int.
    for (const auto* text : overflowingNumbers)
        EXPECT_EQ (NumberReader::readWhole (text), std::nullopt) << text;
}

TEST (NumberReader, ReadStartIgnoresWhatFollowsAndReadsNoNumberAsZero)
{
    // readStart takes the longest prefix that is a number: "1e" gives 1 because the bare exponent
    // is dropped, and "0x10" gives 0 from its leading 0. A text with no number gives 0, but the
    // words for NaN and infinity, and overflow, are refused even with text after them, as "1e400
    // Hz" shows.
    const Case cases[] {
        { "1000 Hz", 1000.0 }, { " -2.5e-1xyz", -0.25 }, { "1e", 1.0 }, { "1e+", 1.0 }, { "0x10", 0.0 },
        { "1,5", 1.0 }, { "abc", 0.0 }, { "", 0.0 }, { "-", 0.0 }, { ".e5", 0.0 }, { "no", 0.0 },
        { "nan", {} }, { "nano", {} }, { "-inf", {} }, { "Infinity", {} }, { "1e400 Hz", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberReader::readStart (c.text), c.value) << '"' << c.text << '"';

    for (const auto* text : overflowingNumbers)
        EXPECT_EQ (NumberReader::readStart (text), std::nullopt) << text;
}

// The parameters take the number as a float, as String::getFloatValue gives it.
TEST (NumberReader, ReadsEveryFiniteNumberAsJuceDoes)
{
    // Every text here is finite or holds no number, so readStart must give a value for each.
    const char* const texts[] {
        "0", "0.5", " 0.5", "-0.75", "+1", "1e3", "1E3", "2.5e-3", "-1.5e+2", ".25", "3.", "15000", "-40",
        "0.1", "0.30000000000000004", "123456789012345678901234567890", "1.0000000000000000000000001",
        "3.4028234663852886e38", "1e-38", "1e-45", "1e-300", "1e-400", "1e308", "0.000001e5", "1000 Hz",
        "12.5 ms", "4 : 1", "-24.0 dB", "1e", "1e-", "7e+x", "0x1p3", "abc", "", "   ", ".", "-",
    };

    for (const auto* text : texts)
    {
        const auto ours = NumberReader::readStart (text);
        ASSERT_TRUE (ours.has_value()) << text;
        // Compared after rounding to float, the precision the parameters keep. Texts with no
        // number give 0 from both readers.
        EXPECT_EQ (static_cast<float> (*ours), juce::String (text).getFloatValue()) << text;
    }
}
