/*
 * Builds state chunks byte by byte: a four-byte tag, the declared length low byte first, the text,
 * and an optional zero.
 */
#include "StateChunk.h"

namespace testsupport
{
    std::vector<char> stateChunk (const std::string& text)
    {
        return stateChunk (text, static_cast<std::uint32_t> (text.size()), true);
    }

    std::vector<char> stateChunk (const std::string& text, std::uint32_t declaredLength, bool terminated)
    {
        std::vector<char> chunk { 'V', 'C', '2', '!' };

        // A declared length of 300 gives the bytes 44, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            chunk.push_back (static_cast<char> ((declaredLength >> shift) & 0xff));

        chunk.insert (chunk.end(), text.begin(), text.end());

        if (terminated)
            chunk.push_back (0);

        return chunk;
    }
}
