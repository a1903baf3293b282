// The state chunk reader against the chunks copyXmlToBinary writes and damaged copies of them.

#include "StateChunk.h"
#include "StateChunkReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<unsigned char>;

    // Copies copyXmlToBinary's output into a vector, so that tests can damage single bytes.
    Bytes chunkOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        const auto* data = static_cast<const unsigned char*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    // For texts that copyXmlToBinary would not write, such as malformed UTF-8, framed by
    // testsupport::stateChunk.
    Bytes chunkWithText (const std::string& text)
    {
        const auto chunk = testsupport::stateChunk (text);
        return Bytes (chunk.begin(), chunk.end());
    }

    std::unique_ptr<juce::XmlElement> read (const Bytes& chunk)
    {
        // The size is cast to int; every chunk in these tests is small.
        return StateChunkReader::read (chunk.data(), static_cast<int> (chunk.size()));
    }

    // A root with one PARAM child holding an id and the value 0.25.
    juce::XmlElement sampleState()
    {
        juce::XmlElement root ("parameters");
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", "mix");
        child->setAttribute ("value", 0.25);
        return root;
    }

    // Four magic bytes and a four-byte length: withLength writes the length at positions 4 to 7,
    // and text begins at 8.
    constexpr std::size_t headerSize = 8;
}

TEST (StateChunkReader, ReadsWhatCopyXmlToBinaryWrites)
{
    const auto state = sampleState();
    const auto xml = read (chunkOf (state));
    ASSERT_NE (xml, nullptr);
    // Compared structurally, so attribute order and number formatting must survive the round trip.
    EXPECT_TRUE (xml->isEquivalentTo (&state, false));
}

TEST (StateChunkReader, KeepsWellFormedMultiByteText)
{
    juce::XmlElement state ("parameters");
    // One code point of each UTF-8 length, the last being the highest, so the reader must accept
    // well-formed sequences of every length.
    const auto name = juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");   // U+00E9, U+20AC, U+1F600, U+10FFFF
    state.setAttribute ("name", name);

    const auto xml = read (chunkOf (state));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), name);
}

// Hosts may hand back a larger buffer than the chunk; what follows the terminator is not read.
TEST (StateChunkReader, IgnoresBytesAfterTheTerminator)
{
    auto chunk = chunkOf (sampleState());
    // These bytes would be refused inside the text, so a non-null result shows that the reader
    // stops at the terminator.
    chunk.insert (chunk.end(), { 0xf4, '<', 0xff });
    EXPECT_NE (read (chunk), nullptr);
}

TEST (StateChunkReader, RefusesEveryTruncation)
{
    const auto chunk = chunkOf (sampleState());

    // Every prefix shorter than the whole chunk, from zero bytes through the header alone up to
    // one that lacks only the terminator.
    for (std::size_t size = 0; size < chunk.size(); ++size)
        EXPECT_EQ (StateChunkReader::read (chunk.data(), static_cast<int> (size)), nullptr) << size << " bytes";

    // A null pointer with a size that is not zero must also give null.
    EXPECT_EQ (StateChunkReader::read (nullptr, static_cast<int> (chunk.size())), nullptr);
}

// Any single text byte replaced by a byte that cannot stand there in UTF-8, or by a zero.
TEST (StateChunkReader, RefusesTextWithAStrayOrZeroByteAnywhere)
{
    const auto chunk = chunkOf (sampleState());
    const unsigned char strayBytes[] = { 0x00, 0x80, 0xbf, 0xc0, 0xc2, 0xe2, 0xed, 0xf0, 0xf4, 0xf8, 0xff };

    // The header and the final terminator are left alone, so each replacement falls inside the
    // text.
    for (auto position = headerSize; position + 1 < chunk.size(); ++position)
    {
        for (const auto stray : strayBytes)
        {
            auto damaged = chunk;
            damaged[position] = stray;
            EXPECT_EQ (read (damaged), nullptr) << "byte " << position << " set to " << int (stray);
        }
    }
}

TEST (StateChunkReader, RefusesMalformedUtf8Sequences)
{
    struct Case { const char* name; std::string bytes; };
    const Case cases[] {
        { "overlong slash", "\xc0\xaf" },
        { "overlong three bytes", "\xe0\x80\xaf" },
        { "overlong four bytes", "\xf0\x80\x80\xaf" },
        { "surrogate", "\xed\xa0\x80" },
        { "above U+10FFFF", "\xf4\x90\x80\x80" },
        { "lead byte F5", "\xf5\x80\x80\x80" },
        { "two-byte sequence cut short", "\xc3" },
        { "four-byte sequence cut short", "\xf0\x9f\x98" },
        { "continuation byte missing", "\xe2\x28\xa1" },
    };

    for (const auto& c : cases)
    {
        // Each sequence is tried once inside an attribute and once after the root element, just
        // before the terminator.
        EXPECT_EQ (read (chunkWithText ("<parameters name=\"" + c.bytes + "\"/>")), nullptr) << c.name;
        EXPECT_EQ (read (chunkWithText ("<parameters/>" + c.bytes)), nullptr) << c.name << " at the end";
    }
}

TEST (StateChunkReader, RefusesDamagedFraming)
{
    const auto good = chunkOf (sampleState());

    // Writes the length little-endian into bytes 4 to 7; for example, 0x105 becomes 05 01 00 00.
    auto withLength = [&good] (std::uint32_t length)
    {
        auto chunk = good;
        for (int i = 0; i < 4; ++i)
            chunk[4 + static_cast<std::size_t> (i)] = static_cast<unsigned char> (length >> (8 * i));
        return chunk;
    };

    auto changed = [&good] (std::size_t position, unsigned char byte)
    {
        auto chunk = good;
        chunk[position] = byte;
        return chunk;
    };

    // The text length with the terminator left out: the whole size minus the 8-byte header and the
    // terminator byte.
    const auto textLength = static_cast<std::uint32_t> (good.size() - headerSize - 1);

    struct Case { const char* name; Bytes chunk; };
    // The cases damage the framing (magic, length, terminator) or hold complete text that the
    // reader does not take: not XML, unclosed, an instruction before text, or a second
    // declaration.
    const Case cases[] {
        { "wrong magic", changed (0, 'X') },
        { "magic in other case", changed (1, 'c') },
        { "no terminator", changed (good.size() - 1, '>') },
        { "length one short: terminator missing", withLength (textLength - 1) },
        { "length one past: terminator outside", withLength (textLength + 1) },
        { "length past the end", withLength (textLength + 1000) },
        { "length near 4 GB", withLength (0xffffffffu) },
        { "length zero", withLength (0) },
        { "header only", Bytes (good.begin(), good.begin() + headerSize) },
        { "13 bytes: text ending in a stray lead byte", Bytes { 0x56, 0x43, 0x32, 0x21, 0x05, 0x00, 0x00, 0x00, 0x3c, 0x70, 0x3e, 0xf4, 0x00 } },
        { "not XML", chunkWithText ("parameters mix 0.25") },
        { "unclosed element", chunkWithText ("<parameters><PARAM id=\"mix\"") },
        { "processing instruction before text", chunkWithText ("<parameters><?x?>y</parameters>") },
        { "second declaration", chunkWithText ("<?xml version=\"1.0\"?> <?xml version=\"1.0\"?> <parameters/>") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.chunk), nullptr) << c.name;
}
