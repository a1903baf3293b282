#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
    // A state chunk in the layout JUCE's copyXmlToBinary writes: the bytes "VC2!", the text's length
    // (32-bit little-endian), the text and a terminating 0.
    std::vector<char> stateChunk (const std::string& text);

    // The same layout announcing declaredLength, with or without the terminator, as a damaged
    // project file may hold it.
    std::vector<char> stateChunk (const std::string& text, std::uint32_t declaredLength, bool terminated);
}
