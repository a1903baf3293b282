/*
 * Builds damaged variants of a state chunk, each a Case pairing a description with its bytes.
 * textOf strips the header and the trailing 0 to get the XML text; shortened and notUtf8 edit that
 * text and wrap it again with stateChunk. truncations, singleByteChanges, attributeValueChanges
 * and randomAfterHeader copy the raw bytes and cut or overwrite positions in them. The random
 * generators draw only from the caller's mt19937, so a fixed seed gives the same cases on every
 * run.
 */
#include "DamagedChunks.h"

#include "StateChunk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace damagedchunks
{
using testsupport::stateChunk;

namespace
{
    // The four magic bytes followed by the 32-bit length field.
    constexpr std::size_t headerSize = 8;
    const char magic[] = { 'V', 'C', '2', '!' };

    // Lead bytes of two-, three- and four-byte sequences, a continuation byte, and bytes that
    // never occur in UTF-8.
    constexpr unsigned char badBytes[] = { 0xc3, 0xe2, 0xf4, 0x80, 0xf8, 0xff };

    std::string hex (unsigned char byte)
    {
        char text[8];
        // "0x" plus two lowercase hex digits is at most 4 characters and the terminator, so 8
        // always fits; 255 gives "0xff".
        std::snprintf (text, sizeof (text), "0x%02x", byte);
        return text;
    }

    // Empty when there is nothing after the header or the magic differs; the length field is not
    // checked against the text's real length.
    std::string textOf (const std::vector<char>& chunk)
    {
        if (chunk.size() <= headerSize || std::memcmp (chunk.data(), magic, sizeof (magic)) != 0)
            return {};

        std::string text (chunk.begin() + headerSize, chunk.end());

        // Drops only the one terminating 0, so any 0 bytes before it stay in the text.
        if (! text.empty() && text.back() == 0)
            text.pop_back();

        return text;
    }
}

std::vector<char> shortened (const std::vector<char>& chunk)
{
    const auto text = textOf (chunk);
    // The root is the first '<' that does not open a "<?" declaration.
    auto rootStart = text.find ('<');

    while (rootStart != std::string::npos && text.compare (rootStart, 2, "<?") == 0)
        rootStart = text.find ('<', rootStart + 1);

    if (rootStart == std::string::npos)
        return chunk;

    // Example: for <?xml?><P a="1"><C x="2"/><D/></P>, the root name ends at the space after P,
    // the child starts at <C and ends at its "/>", and the result is <P><C x="2"/></P>.
    const auto rootNameEnd = text.find_first_of (" />", rootStart);
    const auto rootTagEnd = text.find ('>', rootStart);
    const auto childStart = rootTagEnd == std::string::npos ? std::string::npos : text.find ('<', rootTagEnd);
    const auto childEnd = childStart == std::string::npos ? std::string::npos : text.find ("/>", childStart);

    // A found childEnd implies a found childStart, so the index is in range; a '/' there means the
    // root closes before it has any child.
    if (rootNameEnd == std::string::npos || childEnd == std::string::npos || text[childStart + 1] == '/')
        return chunk;

    const auto rootName = text.substr (rootStart + 1, rootNameEnd - rootStart - 1);
    return stateChunk ("<" + rootName + ">" + text.substr (childStart, childEnd + 2 - childStart) + "</" + rootName + ">");
}

// One case per length from 0 to size minus 1, so an n-byte chunk gives n cases, the first empty;
// the header is cut as well once the length is below 8.
std::vector<Case> truncations (const std::vector<char>& chunk)
{
    std::vector<Case> cases;

    for (std::size_t length = 0; length < chunk.size(); ++length)
        cases.push_back ({ "cut after " + std::to_string (length) + " bytes",
                           std::vector<char> (chunk.begin(), chunk.begin() + (std::ptrdiff_t) length) });

    return cases;
}

std::vector<Case> singleByteChanges (const std::vector<char>& chunk, std::mt19937& random, int count)
{
    std::vector<Case> cases;

    // The position distribution needs at least one byte; an empty chunk gives no cases.
    if (chunk.empty())
        return cases;

    std::uniform_int_distribution<std::size_t> position (0, chunk.size() - 1);
    std::uniform_int_distribution<int> byte (0, 255);

    for (int i = 0; i < count; ++i)
    {
        auto changed = chunk;
        const auto at = position (random);
        // The drawn value may equal the byte already there, so a case can be identical to the
        // chunk.
        const auto value = (unsigned char) byte (random);
        changed[at] = (char) value;
        cases.push_back ({ "byte " + std::to_string (at) + " set to " + hex (value), std::move (changed) });
    }

    return cases;
}

std::vector<Case> attributeValueChanges (const std::vector<char>& chunk)
{
    std::vector<Case> cases;
    bool inValue = false;

    // Starts after the header so bytes of the length field can never toggle the quote state.
    for (std::size_t at = headerSize; at < chunk.size(); ++at)
    {
        // Each '"' flips between inside and outside a value; the quotes themselves are never
        // replaced, only the bytes between a pair.
        if (chunk[at] == '"')
        {
            inValue = ! inValue;
            continue;
        }

        if (! inValue)
            continue;

        // Every byte inside a value gives one case for each of the six bad bytes.
        for (auto bad : badBytes)
        {
            auto changed = chunk;
            changed[at] = (char) bad;
            cases.push_back ({ "byte " + std::to_string (at) + " in an attribute value set to " + hex (bad), std::move (changed) });
        }
    }

    return cases;
}

std::vector<Case> randomAfterHeader (const std::vector<char>& chunk, std::mt19937& random, int count)
{
    std::vector<Case> cases;

    // A chunk shorter than the header gives no cases; one of exactly the header's size gives count
    // unchanged copies.
    if (chunk.size() < headerSize)
        return cases;

    std::uniform_int_distribution<int> byte (0, 255);

    for (int i = 0; i < count; ++i)
    {
        auto changed = chunk;

        // The length field is kept, so each case still announces the original text length over
        // bytes that are all random.
        for (auto at = headerSize; at < changed.size(); ++at)
            changed[at] = (char) byte (random);

        cases.push_back ({ "random bytes after the header, round " + std::to_string (i), std::move (changed) });
    }

    return cases;
}

std::vector<Case> notUtf8 (const std::vector<char>& chunk)
{
    const auto text = textOf (chunk);
    const auto valueStart = text.find ("=\"");
    std::vector<Case> cases;

    for (auto bad : badBytes)
    {
        // The text without its last character, onto which the bad byte is appended in that
        // character's place.
        const auto lastChar = text.empty() ? text : text.substr (0, text.size() - 1);
        const auto endingBad = lastChar + (char) bad;
        cases.push_back ({ "text ending in " + hex (bad), stateChunk (endingBad) });
        cases.push_back ({ "text ending in " + hex (bad) + " without terminator",
                           stateChunk (endingBad, (std::uint32_t) endingBad.size(), false) });
        // A minimal text of "<p>" and one bad byte, once as stateChunk writes it and once with a
        // length that also counts the terminator.
        const auto shortBad = std::string ("<p>") + (char) bad;
        cases.push_back ({ "\"<p>\" and " + hex (bad), stateChunk (shortBad) });
        cases.push_back ({ "\"<p>\" and " + hex (bad) + ", length counting the terminator",
                           stateChunk (shortBad, (std::uint32_t) shortBad.size() + 1, true) });

        // Without any ="" the in-value case is skipped, leaving four cases per bad byte instead of
        // five.
        if (valueStart != std::string::npos)
        {
            auto inValue = text;
            // valueStart + 2 is just after the opening quote, so the bad byte becomes the value's
            // first byte.
            inValue.insert (valueStart + 2, 1, (char) bad);
            cases.push_back ({ hex (bad) + " inside an attribute value", stateChunk (inValue) });
        }
    }

    return cases;
}
}
