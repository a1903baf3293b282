// The built Ombrisk library as a VST 2 host sees it.

#include "AudioThreadGuard.h"
#include "HostCallWatchdog.h"
#include "OmbriskHostHelpers.h"
#include "RestoreRounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using vsthost::FloatBuffers;
using vsthost::VstHost;

namespace
{
// Every sample bit for bit the same (a sign of zero too).
bool sameBits (const FloatBuffers& a, const FloatBuffers& b)
{
    // Compares raw bytes rather than float values, so 0.0f against -0.0f counts as a difference
    // while a NaN matches itself. Only two channels of blockSize samples are read, so both buffers
    // must hold at least that many.
    for (int channel = 0; channel < 2; ++channel)
        if (std::memcmp (a.channel (channel), b.channel (channel), sizeof (float) * blockSize) != 0)
            return false;
    return true;
}

// Reads four bytes from offset as an unsigned little-endian word, whatever the machine's byte
// order. Each char passes through unsigned char first, so a byte of 0x80 or above is not
// sign-extended into the higher bits. The caller must keep offset + 4 within the vector.
std::uint32_t littleEndian32 (const std::vector<char>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t> (static_cast<unsigned char> (bytes[offset + i])) << (8 * i);
    return value;
}
} // namespace

// Checks the AEffect record the library hands the host and its answers to fixed dispatcher
// queries. The record's version field and effGetVendorVersion must agree at 0x10800, and the flags
// must leave out double-precision processing.
TEST (OmbriskHost, EffectRecordAndDispatcherAnswers)
{
    VstHost host;
    load (host);
    const AEffect& effect = *host.effect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.uniqueID, CCONST ('T', 'q', 'v', 'x'));
    EXPECT_EQ (effect.version, 0x10800);
    EXPECT_EQ (effect.flags, 0x231);
    EXPECT_EQ (effect.flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_EQ (effect.numPrograms, 1);
    EXPECT_EQ (effect.numParams, 3);
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.initialDelay, 0);

    EXPECT_EQ (host.effectName(), "Ombrisk");
    EXPECT_EQ (host.productString(), "Ombrisk");
    EXPECT_EQ (host.vendorString(), "Kestrune");

    // The queries run on a prepared effect. The streamed opcode tells a failing entry apart from
    // the others in the loop.
    host.prepare (48000.0f, blockSize);
    struct Answer { VstInt32 opcode; VstIntPtr expected; };
    for (const auto a : { Answer { effGetVstVersion, 2400 }, Answer { effGetVendorVersion, 0x10800 },
                          Answer { effGetPlugCategory, kPlugCategEffect }, Answer { effGetTailSize, 0 },
                          Answer { effGetProgram, 0 } })
        EXPECT_EQ (host.dispatch (a.opcode), a.expected) << "opcode " << a.opcode;

    // The effect must advertise "bypass" and accept effSetBypass with 1. The last test checks what
    // that bypass does to the audio.
    EXPECT_EQ (host.canDo ("bypass"), 1);
    EXPECT_EQ (host.dispatch (effSetBypass, 0, 1), 1);
}

TEST (OmbriskHost, ParameterNamesAndValueTexts)
{
    VstHost host;
    load (host);
    EXPECT_EQ (host.paramName (0), "mix");
    EXPECT_EQ (host.paramName (1), "Decay");
    EXPECT_EQ (host.paramName (2), "MasterBypass");

    // Defaults: "decay" shows 0.5 but hands the host the position of 0.51, its value snapped to
    // the 0.1 steps that start at 0.01.
    EXPECT_EQ (host.paramDisplay (0), "0.50");
    EXPECT_EQ (host.paramDisplay (1), "0.5");
    EXPECT_EQ (host.paramDisplay (2), "Off");
    EXPECT_FLOAT_EQ (host.getParameter (0), 0.5f);
    // Decay spans 0.01 to 60, so the snapped default 0.51 sits at (0.51 - 0.01) / (60 - 0.01) =
    // 0.5 / 59.99 of the range, while its text still reads 0.5.
    EXPECT_FLOAT_EQ (host.getParameter (1), 0.5f / 59.99f);
    EXPECT_EQ (host.getParameter (2), 0.0f);

    // The cases run in order on one instance, and each reads back only the text of what it just
    // set. For example, decay at 0.5 maps to 0.01 + 0.5 * 59.99 = 30.005, snaps to 30.01 and shows
    // "30.0". masterBypass at 0.4 still reads "Off".
    struct Case { VstInt32 index; float normalised; const char* text; };
    const Case cases[] = {
        { 0, 0.333f, "0.33" }, { 0, 1.0f, "1.00" },   { 0, 0.0f, "0.00" },
        { 1, 1.0f, "60.0" },   { 1, 0.5f, "30.0" },   { 1, 0.0f, "0.0" },
        { 2, 1.0f, "On" },     { 2, 0.4f, "Off" },
    };
    for (const auto& c : cases)
    {
        host.setParameter (c.index, c.normalised);
        EXPECT_EQ (host.paramDisplay (c.index), c.text) << "parameter " << c.index << " at " << c.normalised;
    }
}

TEST (OmbriskHost, ChunkBytesAndXml)
{
    VstHost host;
    load (host);
    // Mix 0.333 snaps to 0.33, while decay and masterBypass go to their tops before the chunk is
    // taken.
    host.setParameter (0, 0.333f);
    host.setParameter (1, 1.0f);
    host.setParameter (2, 1.0f);

    // The chunk is an 8-byte header, the XML text and a closing NUL. The first word is the magic
    // whose bytes spell "VC2!". The second word counts the XML text alone, so a chunk of 8 + n + 1
    // bytes stores n. The size check keeps both header reads and the text slice in bounds.
    const auto chunk = host.getChunk();
    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (std::string (chunk.data(), 4), "VC2!");
    EXPECT_EQ (littleEndian32 (chunk, 0), 0x21324356u);
    EXPECT_EQ (littleEndian32 (chunk, 4), chunk.size() - 9);
    EXPECT_EQ (chunk.back(), '\0');

    // One line; the parameter tree keeps its children sorted by ID, and values are doubles of the
    // parameters' float values.
    EXPECT_EQ (std::string (chunk.data() + 8, chunk.size() - 9),
               R"(<?xml version="1.0" encoding="UTF-8"?> <parameters>)"
               R"(<PARAM id="decay" value="60.0"/>)"
               R"(<PARAM id="masterBypass" value="1.0"/>)"
               R"(<PARAM id="mix" value="0.3299999833106995"/>)"
               R"(</parameters>)");

    // A fresh instance's chunk holds decay at its snapped default 0.51, written as the double of
    // that float, not at the 0.5 its text shows.
    VstHost fresh;
    load (fresh);
    const auto defaults = fresh.getChunk();
    EXPECT_NE (std::string (defaults.begin(), defaults.end()).find (R"(<PARAM id="decay" value="0.5099999904632568"/>)"),
               std::string::npos);
}

// A second instance restored from the first one's chunk shows the same values and sounds the same,
// so its networks took over "decay" and "masterBypass" too.
TEST (OmbriskHost, ChunkRestoresIntoAnotherInstance)
{
    VstHost original, restored;
    load (original);
    load (restored);
    original.setParameter (0, 0.8f);
    original.setParameter (1, 0.1f);
    // Both instances are prepared at the same rate before the restore, so the eight identical
    // noise blocks must come out bit for bit equal.
    for (auto* host : { &original, &restored })
        host->prepare (44100.0f, blockSize);

    restored.setChunk (original.getChunk());
    for (VstInt32 index = 0; index < 3; ++index)
    {
        EXPECT_EQ (restored.getParameter (index), original.getParameter (index)) << "parameter " << index;
        EXPECT_EQ (restored.paramDisplay (index), original.paramDisplay (index)) << "parameter " << index;
    }

    for (unsigned block = 0; block < 8; ++block)
    {
        auto input = noise (block);
        FloatBuffers fromOriginal (2, blockSize), fromRestored (2, blockSize);
        original.processReplacing (input, fromOriginal);
        restored.processReplacing (input, fromRestored);
        ASSERT_TRUE (sameBits (fromOriginal, fromRestored)) << "block " << block;
    }
}

// Restores from the host's thread while its audio thread goes on processing, paced at 48 kHz and
// back to back, with a host whose automation handler waits for two more blocks of its audio thread
// whenever a restore reports a value to it: the audio thread never waits for a restore, so every
// restore comes through, and whole.
TEST (OmbriskHost, RestoresCompleteWhileTheHostWaitsForItsAudioThread)
{
    // Snapshot of the three normalised values that a completed restore of each chunk must leave
    // behind.
    const auto valuesOf = [] (VstHost& h) { return std::vector<float> { h.getParameter (0), h.getParameter (1), h.getParameter (2) }; };
    VstHost host, other;
    load (host);
    load (other);
    const float changed[] = { 0.8f, 0.1f, 1.0f };   // mix, decay, masterBypass

    for (VstInt32 index = 0; index < 3; ++index)
        other.setParameter (index, changed[index]);

    const std::vector<vsthost::ChunkRestore> restores { { "defaults", host.getChunk(), valuesOf (host) },
                                                        { "changed", other.getChunk(), valuesOf (other) } };
    // The two expected sets must differ, otherwise a restore that never landed could not be told
    // from one that did.
    ASSERT_NE (restores[0].values, restores[1].values);

    HostCallWatchdog watchdog (std::chrono::seconds (60));
    constexpr int rounds = 10;

    // Runs twice: first 128-frame blocks paced at 48 kHz, then 64-frame blocks with a pacing rate
    // of 0. Each round prepares the effect at its own block size.
    for (const auto [frames, realTime] : { std::pair { 128, true }, std::pair { 64, false } })
    {
        host.prepare (48000.0f, frames);
        vsthost::AudioThread audio (host, frames, realTime ? 48000.0 : 0.0);
        const auto result = vsthost::restoresWithAHostWaitingForItsAudio (host, audio, watchdog, restores, rounds, 0.0f,
                                                                          std::chrono::seconds (20));

        // The audio thread is stopped, under the watchdog's limit, before suspend, so no block is
        // still inside processReplacing when the effect is suspended.
        watchdog.run ("the last block", [&] { audio.stop(); });
        host.suspend();
        EXPECT_FALSE (result.audioStalled) << "blocks of " << frames
                                           << ": the audio thread finished no two blocks in 20 s while a restore waited for them";
        // Any entry in lost fails the round, and the printed list shows which restores went
        // missing.
        EXPECT_TRUE (result.lost.empty()) << "blocks of " << frames << ": " << ::testing::PrintToString (result.lost);
    }
}

// A valid chunk with mix 0.25 and bypass on is fed, in four broken forms, into a separate default
// target. After each one, all three values must still equal the target's defaults.
TEST (OmbriskHost, MalformedChunksChangeNothing)
{
    VstHost host;
    load (host);
    host.setParameter (0, 0.25f);
    host.setParameter (2, 1.0f);
    const auto good = host.getChunk();

    VstHost target;
    load (target);
    const float before[] = { target.getParameter (0), target.getParameter (1), target.getParameter (2) };

    auto foreign = good;
    // Overwrites the first letter of the root element, just after the XML declaration and its
    // space, turning "parameters" into "Parameters". The header and length stay valid, so only the
    // root's name is wrong.
    std::memcpy (foreign.data() + 8 + std::string (R"(<?xml version="1.0" encoding="UTF-8"?> <)").size(), "P", 1);
    // The other variants are the first half, the whole minus its last three bytes (the NUL and the
    // end of the closing tag), and a buffer of the same size filled with 'x' that has no valid
    // magic.
    const std::vector<std::vector<char>> chunks = {
        std::vector<char> (good.begin(), good.begin() + static_cast<long> (good.size() / 2)),
        std::vector<char> (good.begin(), good.end() - 3),
        foreign,
        std::vector<char> (good.size(), 'x'),
    };
    for (const auto& chunk : chunks)
    {
        target.setChunk (chunk);
        for (VstInt32 index = 0; index < 3; ++index)
            EXPECT_EQ (target.getParameter (index), before[index]) << "parameter " << index;
    }
}

// Host bypass hands the audio back unchanged. JUCE's wrapper locks around every process call, so
// only allocations are counted here.
TEST (OmbriskHost, ProcessingAllocatesNothingAndHostBypassPassesTheAudio)
{
    VstHost host;
    load (host);
    host.prepare (48000.0f, blockSize);
    host.setParameter (0, 1.0f);

    // Eight blocks at mix 1 each run inside an AudioThreadGuard. The guard is disarmed right after
    // the call, so only allocations made inside processReplacing are summed, not the test's own.
    FloatBuffers output (2, blockSize);
    long allocations = 0;
    for (unsigned block = 0; block < 8; ++block)
    {
        auto input = noise (block);
        testsupport::AudioThreadGuard guard;
        host.processReplacing (input, output);
        guard.disarm();
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0);

    // With host bypass on, one more block must allocate nothing and copy the input to the output
    // with identical bits.
    host.dispatch (effSetBypass, 0, 1);
    auto input = noise (99);
    testsupport::AudioThreadGuard guard;
    host.processReplacing (input, output);
    guard.disarm();
    EXPECT_EQ (guard.allocations(), 0);
    EXPECT_TRUE (sameBits (input, output));
}
