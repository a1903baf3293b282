#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads back the state chunk that juce::AudioProcessor::copyXmlToBinary writes: the magic "VC2!",
// the text's length as a 32-bit little-endian number, the XML text in UTF-8 and a zero byte.
// The chunk is checked before anything parses it: the text and its terminator lie inside the
// chunk, the text is well-formed UTF-8 without zero bytes, and it holds no processing instruction
// besides the XML declaration. JUCE's parser steps over as many bytes as a UTF-8 lead byte
// announces, so text that breaks off inside a sequence would let it run past the text's end, and
// it loops for ever on a processing instruction followed by text. Only a copy of the text, ending
// at the announced length, is parsed.
class StateChunkReader
{
public:
    // The chunk's root element, or nothing when the chunk is damaged or does not parse.
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
