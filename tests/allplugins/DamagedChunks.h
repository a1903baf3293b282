#pragma once

#include <random>
#include <string>
#include <vector>

// State chunks a damaged project file hands a plug-in, made from a valid chunk in the layout JUCE's
// copyXmlToBinary writes: the bytes "VC2!", the text's length (32-bit little-endian), the XML text
// in UTF-8 and a terminating 0.
namespace damagedchunks
{
    struct Case
    {
        std::string what;
        std::vector<char> bytes;
    };

    // The smallest valid chunk like the given one: its root element with only its first child.
    // The given chunk itself when it has no such structure.
    std::vector<char> shortened (const std::vector<char>& chunk);

    // The chunk cut off after every length shorter than its own.
    std::vector<Case> truncations (const std::vector<char>& chunk);

    // count chunks, each with one byte replaced by a random value.
    std::vector<Case> singleByteChanges (const std::vector<char>& chunk, std::mt19937& random, int count);

    // Every byte inside the text's attribute values replaced, in turn, by each of a few bytes that
    // are not valid UTF-8 there.
    std::vector<Case> attributeValueChanges (const std::vector<char>& chunk);

    // The valid header (magic and length) followed by random bytes, count times.
    std::vector<Case> randomAfterHeader (const std::vector<char>& chunk, std::mt19937& random, int count);

    // Text that is not well-formed UTF-8: a lead byte without its continuation bytes at the end of
    // the text (before the terminator, and with no terminator at all), stray continuation and
    // never-valid bytes inside an attribute value.
    std::vector<Case> notUtf8 (const std::vector<char>& chunk);
}
