#include "StateChunkReader.h"

#include <cstddef>
#include <cstdint>

namespace
{
    constexpr std::uint32_t chunkMagic = 0x21324356;   // "VC2!" read as a little-endian number
    constexpr std::size_t headerSize = 8;               // magic and text length
    constexpr std::size_t terminatorSize = 1;

    // Well-formed UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing above
    // U+10FFFF, no sequence cut short), and no zero byte inside the text.
    bool isWellFormedUtf8 (const std::uint8_t* text, std::size_t length)
    {
        std::size_t i = 0;

        while (i < length)
        {
            const auto lead = text[i];

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            std::size_t continuationBytes = 0;
            std::uint8_t secondLow = 0x80, secondHigh = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)       continuationBytes = 1;
            else if (lead == 0xe0)                  { continuationBytes = 2; secondLow = 0xa0; }
            else if (lead == 0xed)                  { continuationBytes = 2; secondHigh = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  continuationBytes = 2;
            else if (lead == 0xf0)                  { continuationBytes = 3; secondLow = 0x90; }
            else if (lead == 0xf4)                  { continuationBytes = 3; secondHigh = 0x8f; }
            else if (lead >= 0xf1 && lead <= 0xf3)  continuationBytes = 3;
            else                                    return false;

            if (length - i - 1 < continuationBytes)
                return false;

            if (text[i + 1] < secondLow || text[i + 1] > secondHigh)
                return false;

            for (std::size_t k = 2; k <= continuationBytes; ++k)
                if ((text[i + k] & 0xc0) != 0x80)
                    return false;

            i += continuationBytes + 1;
        }

        return true;
    }

    // Any "<?" but the XML declaration at the start. JUCE's parser never returns from a processing
    // instruction followed by text inside an element, and the chunks we write hold none.
    bool holdsProcessingInstruction (const std::uint8_t* text, std::size_t length)
    {
        for (std::size_t i = 1; i + 1 < length; ++i)
            if (text[i] == '<' && text[i + 1] == '?')
                return true;

        return false;
    }
}

std::unique_ptr<juce::XmlElement> StateChunkReader::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < static_cast<int> (headerSize + terminatorSize))
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return {};

    const std::size_t textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto room = static_cast<std::size_t> (sizeInBytes) - headerSize - terminatorSize;

    if (textLength == 0 || textLength > room)
        return {};

    const auto* text = bytes + headerSize;

    if (text[textLength] != 0 || ! isWellFormedUtf8 (text, textLength) || holdsProcessingInstruction (text, textLength))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (text), static_cast<int> (textLength)));
}
