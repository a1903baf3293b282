// The built Vantorq library as a host sees it, loaded through the test host.

#include "AudioThreadGuard.h"
#include "ChannelBuffers.h"
#include "HostCallWatchdog.h"
#include "RestoreRounds.h"
#include "SinePlayback.h"
#include "StateChunk.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using testsupport::stateChunk;
using vsthost::FloatBuffers;
using vsthost::VstHost;

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 512;
    constexpr int numParameters = 28;
    constexpr int editorIdleMilliseconds = 20;   // about as often as a host idles its editors

    // What the host shows for one parameter at its default.
    struct ParameterFace
    {
        std::string id, name, label, display;
        double value;   // in the parameter's own range, as the state chunk holds it
    };

    // Host index order: the crossovers from low to high, lock, then six parameters per band.
    std::vector<ParameterFace> defaultFaces()
    {
        std::vector<ParameterFace> faces {
            { "crossoverFreqB", "Crossover Frequency 1", "Hz", "100", 100.0 },
            { "crossoverFreqA", "Crossover Frequency 2", "Hz", "1000", 1000.0 },
            { "crossoverFreqC", "Crossover Frequency 3", "Hz", "10000", 10000.0 },
            { "lock", "Lock Mode", "", "On", 1.0 },
        };

        for (int n = 1; n <= 4; ++n)
        {
            const auto band = std::to_string (n);
            const auto name = "Band " + band;
            faces.push_back ({ "threshold" + band, name + " Threshold", "dB", "-24.0", -24.0 });
            faces.push_back ({ "attack" + band, name + " Attack", "ms", "3.5", 3.5 });   // 3.6 snapped to the 0.5 interval
            faces.push_back ({ "release" + band, name + " Release", "ms", "150", 150.0 });
            faces.push_back ({ "ratio" + band, name + " Ratio", " : 1", "4", 4.0 });
            faces.push_back ({ "makeUp" + band, name + " Make Up", "dB", "12.0", 12.0 });
            faces.push_back ({ "solo" + band, name + " Solo", "", "Off", 0.0 });
        }

        return faces;
    }

    struct ChunkParameter
    {
        std::string id;
        double value;
    };

    // The text of a chunk in the XML-in-binary layout, or why it is not one.
    ::testing::AssertionResult chunkText (const std::vector<char>& chunk, std::string& text)
    {
        if (chunk.size() < 9)
            return ::testing::AssertionFailure() << "only " << chunk.size() << " bytes";

        if (std::memcmp (chunk.data(), "VC2!", 4) != 0)
            return ::testing::AssertionFailure() << "no VC2! magic";

        std::uint32_t length = 0;

        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char> (chunk[4 + static_cast<size_t> (i)]);

        if (length != chunk.size() - 9)
            return ::testing::AssertionFailure() << "length field " << length << " for " << chunk.size() << " bytes";

        if (chunk.back() != 0)
            return ::testing::AssertionFailure() << "no terminating zero";

        text.assign (chunk.data() + 8, length);
        return ::testing::AssertionSuccess();
    }

    std::vector<ChunkParameter> chunkParameters (const std::string& text)
    {
        static const std::regex element (R"re(<PARAM id="([^"]*)" value="([^"]*)"/>)re");
        std::vector<ChunkParameter> parameters;

        for (auto it = std::sregex_iterator (text.begin(), text.end(), element); it != std::sregex_iterator(); ++it)
            parameters.push_back ({ (*it)[1].str(), std::stod ((*it)[2].str()) });

        return parameters;
    }

    const std::string xmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

    // The chunk text with one parameter's value replaced.
    std::string withValue (const std::string& text, const std::string& id, double value)
    {
        const std::regex element ("<PARAM id=\"" + id + "\" value=\"[^\"]*\"/>");
        return std::regex_replace (text, element, "<PARAM id=\"" + id + "\" value=\"" + std::to_string (value) + "\"/>");
    }

    // A crossover frequency as the host sees it: range 20 to 15000 Hz with a skew of 0.25.
    float normalisedCrossover (double hz)
    {
        return static_cast<float> (std::pow ((hz - 20.0) / 14980.0, 0.25));
    }

    bool open (VstHost& h)
    {
        if (! h.load (VANTORQ_PLUGIN))
            return false;

        h.dispatch (effOpen);
        return true;
    }

    class VantorqHost : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (open (host)); }

        static std::vector<float> parameterValues (VstHost& h)
        {
            std::vector<float> values;

            for (int i = 0; i < numParameters; ++i)
                values.push_back (h.getParameter (i));

            return values;
        }

        // Stereo noise with each channel different.
        static FloatBuffers noise (int frames, unsigned seed = 7)
        {
            FloatBuffers buffers (2, frames);
            std::mt19937 generator (seed);
            std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    buffers.channel (c)[i] = distribution (generator);

            return buffers;
        }

        VstHost host;
    };
}

//==================================================================================================
// Identity

TEST_F (VantorqHost, EffectRecord)
{
    const auto& effect = *host.effect();

    EXPECT_EQ (host.entryPoint(), "VSTPluginMain");
    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.numPrograms, 1);
    EXPECT_EQ (effect.numParams, numParameters);
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.flags, 0x231);
    EXPECT_EQ (effect.flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsNoSoundInStop);
    EXPECT_EQ (effect.uniqueID, CCONST ('R', 'p', 'w', 'z'));
    EXPECT_EQ (effect.version, 0x30000);
    EXPECT_EQ (effect.initialDelay, 0);
    EXPECT_NE (effect.processReplacing, nullptr);
}

TEST_F (VantorqHost, DispatcherAnswers)
{
    EXPECT_EQ (host.effectName(), "Vantorq");
    EXPECT_EQ (host.productString(), "Vantorq");
    EXPECT_EQ (host.vendorString(), "Kestrune");
    EXPECT_EQ (host.dispatch (effGetVendorVersion), 0x30000);
    EXPECT_EQ (host.dispatch (effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ (host.dispatch (effGetVstVersion), kVstVersion);

    host.prepare (sampleRate, blockSize);
    EXPECT_EQ (host.dispatch (effGetTailSize), 0);

    for (const auto* query : { "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent" })
        EXPECT_EQ (host.canDo (query), -1) << query;

    EXPECT_EQ (host.dispatch (effGetCurrentMidiProgram), -1);
}

TEST_F (VantorqHost, OneProgramWithAnEmptyName)
{
    EXPECT_EQ (host.programName(), "");

    const auto first = host.text (effGetProgramNameIndexed, 0);
    EXPECT_EQ (first.answer, 1);
    EXPECT_EQ (first.text, "");
    EXPECT_EQ (host.text (effGetProgramNameIndexed, 1).answer, 0);

    host.setProgram (3);
    EXPECT_EQ (host.getProgram(), 0);
}

//==================================================================================================
// Parameters

TEST_F (VantorqHost, ParameterNamesLabelsAndTextsAtTheDefaults)
{
    const auto faces = defaultFaces();
    ASSERT_EQ (faces.size(), static_cast<size_t> (numParameters));

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& face = faces[static_cast<size_t> (i)];
        EXPECT_EQ (host.paramName (i), face.name) << "index " << i;
        EXPECT_EQ (host.paramLabel (i), face.label) << "index " << i;
        EXPECT_EQ (host.paramDisplay (i), face.display) << "index " << i;
    }
}

TEST_F (VantorqHost, DefaultNormalisedValues)
{
    EXPECT_NEAR (host.getParameter (0), 0.2703f, 1.0e-4f);
    EXPECT_NEAR (host.getParameter (1), 0.5057f, 1.0e-4f);
    EXPECT_NEAR (host.getParameter (2), 0.9035f, 1.0e-4f);
    EXPECT_EQ (host.getParameter (3), 1.0f);

    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (host.getParameter (9 + 6 * n), 0.0f) << "solo of band " << n + 1;
}

//==================================================================================================
// State chunk

TEST_F (VantorqHost, ChunkOfAFreshInstance)
{
    const auto chunk = host.getChunk();
    std::string text;
    ASSERT_TRUE (chunkText (chunk, text));

    EXPECT_EQ (text.rfind (xmlDeclaration + " <savedParams>", 0), 0u) << text;
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.substr (text.size() - 14), "</savedParams>");

    // Every parameter once, in ascending order of its ID, with its default; nothing else.
    auto faces = defaultFaces();
    std::sort (faces.begin(), faces.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });
    const auto parameters = chunkParameters (text);
    ASSERT_EQ (parameters.size(), faces.size());

    for (size_t i = 0; i < faces.size(); ++i)
    {
        EXPECT_EQ (parameters[i].id, faces[i].id);
        EXPECT_NEAR (parameters[i].value, faces[i].value, 1.0e-5) << faces[i].id;
    }

    EXPECT_EQ (parameters.front().id, "attack1");
    EXPECT_EQ (std::regex_replace (text, std::regex (R"(<PARAM id="[^"]*" value="[^"]*"/>)"), ""),
               xmlDeclaration + " <savedParams></savedParams>");

    EXPECT_EQ (host.getChunk (true), chunk);
}

TEST_F (VantorqHost, ChunkHoldsAParameterChangedJustBefore)
{
    host.setParameter (10, 0.75f);   // band 2 threshold: -40 + 0.75 * 40 = -10 dB
    std::string text;
    ASSERT_TRUE (chunkText (host.getChunk(), text));

    const auto parameters = chunkParameters (text);
    const auto threshold = std::find_if (parameters.begin(), parameters.end(),
                                         [] (const auto& parameter) { return parameter.id == "threshold2"; });
    ASSERT_NE (threshold, parameters.end());
    EXPECT_NEAR (threshold->value, -10.0, 1.0e-5);
}

TEST_F (VantorqHost, ChunkRestoresEveryParameterInAnotherInstance)
{
    const std::pair<int, float> changes[] { { 0, 0.4f }, { 2, 0.8f }, { 3, 0.0f }, { 5, 0.5f }, { 8, 0.1f },
                                            { 9, 1.0f }, { 16, 0.9f }, { 22, 0.3f }, { 27, 1.0f } };

    for (const auto& [index, value] : changes)
        host.setParameter (index, value);

    const auto chunk = host.getChunk();

    VstHost restored;
    ASSERT_TRUE (open (restored));
    restored.setChunk (chunk);

    EXPECT_EQ (parameterValues (restored), parameterValues (host));
    EXPECT_EQ (restored.getChunk(), chunk);
}

TEST_F (VantorqHost, ChunkWithSomeParametersSetsOnlyThose)
{
    const auto before = parameterValues (host);
    host.setChunk (stateChunk (xmlDeclaration + R"( <savedParams><PARAM id="attack1" value="50.5"/>)"
                                               R"(<PARAM id="notOurs" value="3"/></savedParams>)"));

    const auto after = parameterValues (host);

    for (size_t i = 0; i < after.size(); ++i)
    {
        if (i == 5)
            EXPECT_NEAR (after[i], (50.5f - 0.5f) / 99.5f, 1.0e-6f);   // band 1 attack
        else
            EXPECT_EQ (after[i], before[i]) << "index " << i;
    }
}

TEST_F (VantorqHost, MalformedChunksChangeNothing)
{
    host.setParameter (5, 0.5f);
    const auto good = host.getChunk();
    std::string goodText;
    ASSERT_TRUE (chunkText (good, goodText));

    VstHost target;
    ASSERT_TRUE (open (target));
    const auto before = parameterValues (target);

    auto replaced = [&goodText] (const std::string& from, const std::string& to) {
        auto text = goodText;
        text.replace (text.find (from), from.size(), to);
        return stateChunk (text);
    };

    auto withLength = [&good] (std::uint32_t length) {
        auto chunk = good;
        std::memcpy (chunk.data() + 4, &length, 4);
        return chunk;
    };

    struct Case { const char* name; std::vector<char> chunk; };
    const Case cases[] {
        { "empty", {} },
        { "headerOnly", std::vector<char> (good.begin(), good.begin() + 8) },
        { "truncated", std::vector<char> (good.begin(), good.end() - 40) },
        { "lengthPastTheEnd", withLength (static_cast<std::uint32_t> (good.size())) },
        { "badMagic", [&good] { auto c = good; c[0] = 'X'; return c; }() },
        { "otherRoot", replaced ("<savedParams>", "<otherParams>") },
        { "notXml", stateChunk ("savedParams attack1 50.5") },
        { "valueNotANumber", replaced ("value=\"50.5\"", "value=\"fifty\"") },
        { "valueInfinite", replaced ("value=\"50.5\"", "value=\"inf\"") },
        { "valueMissing", replaced ("value=\"50.5\"", "") },
        { "idMissing", replaced ("id=\"attack1\" ", "") },
        { "foreignElement", replaced ("</savedParams>", "<OTHER/></savedParams>") },
    };

    for (const auto& c : cases)
    {
        target.setChunk (c.chunk);
        EXPECT_EQ (parameterValues (target), before) << c.name;
    }
}

//==================================================================================================
// Processing

TEST_F (VantorqHost, EveryBlockSendsThreeCrossoverAutomationMessages)
{
    host.prepare (sampleRate, blockSize);
    auto input = noise (blockSize);
    FloatBuffers output (2, blockSize);
    host.callLog().clear();

    constexpr int blocks = 4;

    for (int b = 0; b < blocks; ++b)
        ASSERT_TRUE (host.processReplacing (input, output));

    const auto automation = host.callLog().callsWith (audioMasterAutomate);
    ASSERT_EQ (automation.size(), static_cast<size_t> (3 * blocks));

    const int order[] { 1, 0, 2 };
    const float values[] { 0.5057f, 0.2703f, 0.9035f };

    for (size_t i = 0; i < automation.size(); ++i)
    {
        EXPECT_EQ (automation[i].index, order[i % 3]) << "message " << i;
        EXPECT_NEAR (automation[i].opt, values[i % 3], 1.0e-4f) << "message " << i;
    }
}

TEST_F (VantorqHost, BypassedAudioPassesUnchanged)
{
    host.prepare (sampleRate, blockSize);
    EXPECT_EQ (host.dispatch (effSetBypass, 0, 1), 1);

    auto input = noise (blockSize);
    FloatBuffers output (2, blockSize);

    for (int b = 0; b < 3; ++b)
    {
        ASSERT_TRUE (host.processReplacing (input, output));

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (output.channel (c)[i], input.channel (c)[i]);
    }

    host.dispatch (effSetBypass, 0, 0);
    ASSERT_TRUE (host.processReplacing (input, output));
    EXPECT_NE (output.channel (0)[blockSize - 1], input.channel (0)[blockSize - 1]);
}

TEST_F (VantorqHost, ProcessCallsAllocateNothing)
{
    host.prepare (sampleRate, blockSize);
    auto input = noise (4 * blockSize);
    FloatBuffers output (2, 4 * blockSize);

    ASSERT_TRUE (host.processReplacing (input.data(), output.data(), blockSize));   // the wrapper's first call sets up

    for (const int frames : { blockSize, 100, 1, 3 * blockSize + 5 })
    {
        testsupport::AudioThreadGuard guard;
        host.processReplacing (input.data(), output.data(), frames);
        guard.disarm();

        EXPECT_EQ (guard.allocations(), 0) << frames << " frames";

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                ASSERT_TRUE (std::isfinite (output.channel (c)[i]) && std::abs (output.channel (c)[i]) <= 1.0f);
    }
}

//==================================================================================================
// Restoring into a running instance

namespace
{
    struct Crossovers
    {
        const char* name;
        double low, middle, high;   // "crossoverFreqB", "crossoverFreqA", "crossoverFreqC"
    };

    void PrintTo (const Crossovers& crossovers, std::ostream* out) { *out << crossovers.name; }

    // A chunk with the text's parameters and the given crossovers.
    std::vector<char> chunkWith (std::string text, const Crossovers& crossovers)
    {
        text = withValue (text, "crossoverFreqB", crossovers.low);
        text = withValue (text, "crossoverFreqA", crossovers.middle);
        text = withValue (text, "crossoverFreqC", crossovers.high);
        return stateChunk (text);
    }

    class RestoreIntoARunningInstance : public VantorqHost,
                                        public ::testing::WithParamInterface<Crossovers>
    {
    protected:
        // Prepared, and a few blocks of noise at the default crossovers.
        static void startPlaying (VstHost& h)
        {
            h.prepare (sampleRate, blockSize);
            auto input = noise (blockSize);
            FloatBuffers output (2, blockSize);

            for (int b = 0; b < 4; ++b)
                h.processReplacing (input, output);
        }

        static std::vector<float> crossoversAfterABlock (VstHost& h)
        {
            auto input = noise (blockSize, 11);
            FloatBuffers output (2, blockSize);
            h.processReplacing (input, output);
            return { h.getParameter (0), h.getParameter (1), h.getParameter (2) };
        }
    };
}

TEST_P (RestoreIntoARunningInstance, GivesTheCrossoversOfTheChunkAsAFreshInstanceDoes)
{
    const auto crossovers = GetParam();
    std::string text;
    ASSERT_TRUE (chunkText (host.getChunk(), text));
    const auto chunk = chunkWith (text, crossovers);

    startPlaying (host);
    host.setChunk (chunk);
    const auto running = crossoversAfterABlock (host);

    VstHost fresh;
    ASSERT_TRUE (open (fresh));
    fresh.prepare (sampleRate, blockSize);
    fresh.setChunk (chunk);

    EXPECT_EQ (running, crossoversAfterABlock (fresh));
    EXPECT_NEAR (running[0], normalisedCrossover (crossovers.low), 1.0e-6f);
    EXPECT_NEAR (running[1], normalisedCrossover (crossovers.middle), 1.0e-6f);
    EXPECT_NEAR (running[2], normalisedCrossover (crossovers.high), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Chunks, RestoreIntoARunningInstance,
    ::testing::Values (Crossovers { "high", 5000, 8000, 12000 }, Crossovers { "low", 30, 60, 100 },
                       Crossovers { "middle", 1000, 1500, 3000 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Only a restored chunk gives the crossovers a fresh start: after a chunk that is refused, a
// lowest crossover pushed above the middle one is held back as before.
TEST_F (RestoreIntoARunningInstance, RefusedChunkKeepsTheCrossoverLimits)
{
    startPlaying (host);
    auto chunk = host.getChunk();
    chunk[0] = 'X';
    host.setChunk (chunk);

    host.setParameter (0, normalisedCrossover (5000));
    EXPECT_NEAR (crossoversAfterABlock (host)[0], normalisedCrossover (800), 1.0e-6f);
}

namespace
{
    // A state a user loads: crossovers spread from the defaults, or every parameter drawn at random
    // (crossovers that meet or cross included).
    struct LoadedState
    {
        std::string name;
        Crossovers crossovers;   // with the defaults' other values; unused when randomSeed is set
        unsigned randomSeed;     // 0: not random
    };

    void PrintTo (const LoadedState& state, std::ostream* out) { *out << state.name; }

    // Where the restore comes from, and whether the window is open meanwhile.
    enum class Restore { editorClosed, editorOpenUserInterfaceThread, editorOpenOtherThread };

    class RestoreWithTheEditorOpen : public VantorqHost, public ::testing::WithParamInterface<LoadedState>
    {
    protected:
        std::vector<char> chunk()
        {
            const auto state = GetParam();

            if (state.randomSeed == 0)
            {
                std::string text;
                EXPECT_TRUE (chunkText (host.getChunk(), text));
                return chunkWith (text, state.crossovers);
            }

            VstHost drawn;
            EXPECT_TRUE (open (drawn));
            std::mt19937 generator (state.randomSeed);
            std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

            for (int i = 0; i < numParameters; ++i)
                drawn.setParameter (i, normalised (generator));

            return drawn.getChunk();
        }

        // A fresh instance playing noise, the chunk restored, a few more blocks: every parameter
        // as it then reads. With the window open, the editor idles after every step, as a host's
        // user interface does.
        static std::vector<float> parametersAfterRestoring (const std::vector<char>& chunk, Restore restore)
        {
            VstHost h;
            EXPECT_TRUE (open (h));
            h.prepare (sampleRate, blockSize);
            const auto editorOpen = restore != Restore::editorClosed;

            if (editorOpen)
                EXPECT_TRUE (h.openEditor()) << h.error();

            const auto idle = [&] {
                if (editorOpen)
                    h.idleEditor (editorIdleMilliseconds);
            };
            auto input = noise (blockSize);
            FloatBuffers output (2, blockSize);

            for (int b = 0; b < 4; ++b)
            {
                h.processReplacing (input, output);
                idle();
            }

            if (restore == Restore::editorOpenOtherThread)
                std::thread ([&] { h.setChunk (chunk); }).join();
            else
                h.setChunk (chunk);

            idle();

            for (int b = 0; b < 3; ++b)
            {
                h.processReplacing (input, output);
                idle();
            }

            return parameterValues (h);
        }
    };
}

// Users load presets and projects with the window open. Its crossover knobs hear of each restored
// value as it is written, and hold it inside the crossover limits; the restore still gives the
// parameters that it gives with the window closed, from the host's user-interface thread or another.
TEST_P (RestoreWithTheEditorOpen, GivesWhatItGivesWithTheEditorClosed)
{
    const auto restored = chunk();
    const auto closed = parametersAfterRestoring (restored, Restore::editorClosed);

    EXPECT_EQ (parametersAfterRestoring (restored, Restore::editorOpenUserInterfaceThread), closed);
    EXPECT_EQ (parametersAfterRestoring (restored, Restore::editorOpenOtherThread), closed);

    if (GetParam().randomSeed == 0)
        EXPECT_NEAR (closed[0], normalisedCrossover (GetParam().crossovers.low), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (States, RestoreWithTheEditorOpen,
    ::testing::ValuesIn ([] {
        std::vector<LoadedState> states { { "spread", { "spread", 5000, 8000, 12000 }, 0 },
                                          { "wide", { "wide", 2000, 3000, 15000 }, 0 } };

        for (unsigned seed = 1; seed <= 20; ++seed)
            states.push_back ({ "random" + std::to_string (seed), {}, seed });

        return states;
    }()),
    [] (const auto& info) { return info.param.name; });

namespace
{
    struct Pace
    {
        const char* name;
        int blockSize;
        bool realTime;     // one block every blockSize / sampleRate seconds; otherwise back to back
        bool editorOpen;   // the window open throughout, idled after each restore and its next block
    };

    void PrintTo (const Pace& pace, std::ostream* out) { *out << pace.name; }

    class RestoreWhileProcessing : public VantorqHost, public ::testing::WithParamInterface<Pace>
    {
    protected:
        // The defaults, and crossovers spread high, where the defaults' limits would pull them down.
        std::vector<vsthost::ChunkRestore> defaultsAndSpread()
        {
            const auto defaults = host.getChunk();
            std::string text;
            EXPECT_TRUE (chunkText (defaults, text));

            const auto readBack = [] (const Crossovers& c) {
                return std::vector<float> { normalisedCrossover (c.low), normalisedCrossover (c.middle), normalisedCrossover (c.high) };
            };
            const Crossovers atTheDefaults { "defaults", 100, 1000, 10000 };
            const Crossovers spread { "spread", 5000, 8000, 12000 };
            return { { atTheDefaults.name, defaults, readBack (atTheDefaults) },
                     { spread.name, chunkWith (text, spread), readBack (spread) } };
        }

        // A round with the window open idles it twice, for 40 ms: a tenth as many rounds take about
        // as long as with it closed.
        int restoreRounds() const { return GetParam().editorOpen ? 50 : 500; }

        // Runs restoreRounds (audio thread, watchdog, user-interface idle) while an audio thread
        // processes at the pace, with the editor open when the pace says so, stops the audio thread
        // and returns what the rounds returned.
        template <typename RestoreRounds>
        auto whileProcessing (RestoreRounds&& restoreRounds)
        {
            const auto pace = GetParam();
            host.prepare (sampleRate, pace.blockSize);
            vsthost::UserInterfaceIdle idle;

            if (pace.editorOpen)
            {
                EXPECT_TRUE (host.openEditor()) << host.error();
                host.idleEditor (100);
                idle = [this] { host.idleEditor (editorIdleMilliseconds); };
            }

            HostCallWatchdog watchdog (std::chrono::seconds (60));
            vsthost::AudioThread audio (host, pace.blockSize, pace.realTime ? sampleRate : 0.0);

            const auto result = restoreRounds (audio, watchdog, idle);
            watchdog.run ("the last block", [&] { audio.stop(); });
            return result;
        }
    };
}

// A host restores chunks (a preset, an undo, a snapshot) from its own thread while its audio thread
// goes on processing. A block that runs in the middle of a restore must not clamp the restored
// crossovers against the limits of the values they replace: every restore reads back whole. With
// the window open, the restore comes from the thread that idles it, as a preset loaded from the
// host's user interface does, and the crossover knobs, which hold every value they are given inside
// the crossover limits, must not clamp it against those limits either.
TEST_P (RestoreWhileProcessing, LosesNoCrossover)
{
    const auto restores = defaultsAndSpread();
    const auto roundCount = restoreRounds();
    const auto lost = whileProcessing ([&] (vsthost::AudioThread& audio, HostCallWatchdog& watchdog,
                                            const vsthost::UserInterfaceIdle& idle) {
        return vsthost::restoresLost (host, audio, watchdog, restores, roundCount, 1.0e-6f, idle);
    });

    EXPECT_TRUE (lost.empty()) << lost.size() << " restores lost of " << 2 * roundCount << ": "
                               << ::testing::PrintToString (lost);
}

// The audio thread never waits for a restore: a host whose automation handler waits for two more
// blocks of its audio thread whenever a restore reports a value to it still sees every restore
// through, and whole.
TEST_P (RestoreWhileProcessing, CompletesWhileTheHostWaitsForItsAudioThread)
{
    const auto restores = defaultsAndSpread();
    const auto result = whileProcessing ([&] (vsthost::AudioThread& audio, HostCallWatchdog& watchdog,
                                              const vsthost::UserInterfaceIdle& idle) {
        return vsthost::restoresWithAHostWaitingForItsAudio (host, audio, watchdog, restores, 10, 1.0e-6f,
                                                             std::chrono::seconds (20), idle);
    });

    EXPECT_FALSE (result.audioStalled) << "the audio thread finished no two blocks in 20 s while a restore waited for them";
    EXPECT_TRUE (result.lost.empty()) << ::testing::PrintToString (result.lost);
}

INSTANTIATE_TEST_SUITE_P (AudioThread, RestoreWhileProcessing,
    ::testing::Values (Pace { "realTime128", 128, true, false }, Pace { "backToBack64", 64, false, false },
                       Pace { "realTime128EditorOpen", 128, true, true }, Pace { "backToBack64EditorOpen", 64, false, true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==================================================================================================
// Preparations no host should ask for

namespace
{
    // For its life, the process may map only a little more address space than it has mapped
    // already: a request for gigabytes fails at once instead of being granted on paper.
    class AddressSpaceLimit
    {
    public:
        explicit AddressSpaceLimit (rlim_t headroom)
        {
            getrlimit (RLIMIT_AS, &previous);
            rlimit limited = previous;
            limited.rlim_cur = std::min (previous.rlim_max, mappedBytes() + headroom);
            setrlimit (RLIMIT_AS, &limited);
        }

        ~AddressSpaceLimit() { setrlimit (RLIMIT_AS, &previous); }

    private:
        static rlim_t mappedBytes()
        {
            std::ifstream status ("/proc/self/status");
            std::string line;

            while (std::getline (status, line))
                if (line.rfind ("VmSize:", 0) == 0)
                    return static_cast<rlim_t> (std::stoull (line.substr (7))) * 1024;

            return 0;
        }

        rlimit previous {};
    };

    struct Preparation
    {
        const char* name;
        float rate;
        VstInt32 blockSize;
        bool processes;   // prepared for a sane maximum; otherwise unprepared, the audio untouched
    };

    void PrintTo (const Preparation& preparation, std::ostream* out) { *out << preparation.name; }

    class UnusualPreparation : public VantorqHost, public ::testing::WithParamInterface<Preparation>
    {
    };

    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();
}

TEST_P (UnusualPreparation, NeitherAsksForGigabytesNorBreaksTheAudio)
{
    const auto preparation = GetParam();
    host.setSampleRate (preparation.rate);
    host.setBlockSize (preparation.blockSize);
    {
        AddressSpaceLimit limit (rlim_t { 1 } << 30);
        host.resume();
    }

    VstHost reference;
    ASSERT_TRUE (open (reference));
    reference.prepare (sampleRate, blockSize);

    for (int block = 0; block < 4; ++block)
    {
        auto input = noise (blockSize, static_cast<unsigned> (block));
        FloatBuffers output (2, blockSize);
        FloatBuffers expected (2, blockSize);
        ASSERT_TRUE (host.processReplacing (input, output));
        reference.processReplacing (input, expected);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (output.channel (c)[i], preparation.processes ? expected.channel (c)[i] : input.channel (c)[i])
                    << "block " << block << " channel " << c << " sample " << i;
    }

    // A sane preparation afterwards brings the compressor back.
    host.suspend();
    host.prepare (sampleRate, blockSize);
    auto input = noise (blockSize);
    FloatBuffers output (2, blockSize);
    ASSERT_TRUE (host.processReplacing (input, output));
    EXPECT_NE (output.channel (0)[blockSize - 1], input.channel (0)[blockSize - 1]);
}

INSTANTIATE_TEST_SUITE_P (HostSettings, UnusualPreparation,
    ::testing::Values (Preparation { "zeroRate", 0.0f, blockSize, false },
                       Preparation { "negativeRate", -48000.0f, blockSize, false },
                       Preparation { "rateBelowOneHertz", 0.5f, blockSize, false },
                       Preparation { "rateNotANumber", notANumber, blockSize, false },
                       Preparation { "infiniteRate", infinity, blockSize, false },
                       Preparation { "negativeInfiniteRate", -infinity, blockSize, false },
                       Preparation { "zeroBlockSize", sampleRate, 0, false },
                       Preparation { "negativeBlockSize", sampleRate, -1, false },
                       Preparation { "lowestBlockSize", sampleRate, INT_MIN, false },
                       Preparation { "largestBlockSize", sampleRate, INT_MAX, true },
                       Preparation { "blockSizeOf2To30", sampleRate, 1 << 30, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// Prepared for far longer blocks than it keeps buffers for, the compressor runs a block longer
// than those buffers in pieces.
TEST_F (VantorqHost, BlockLongerThanTheBuffersOfAHugeAnnouncementRunsInPieces)
{
    host.prepare (sampleRate, INT_MAX);
    constexpr int frames = 100000;
    auto input = noise (frames);
    FloatBuffers output (2, frames);
    ASSERT_TRUE (host.processReplacing (input, output));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE (std::isfinite (output.channel (c)[i]) && std::abs (output.channel (c)[i]) <= 1.0f) << i;

    EXPECT_NE (output.channel (0)[frames - 1], input.channel (0)[frames - 1]);
}

//==================================================================================================
// Host rates

namespace
{
    // The host's rate, and whether every crossover is at its maximum.
    class HostRateTest : public VantorqHost, public ::testing::WithParamInterface<std::tuple<int, bool>>
    {
    };
}

// Two seconds of noise at 0.5 come out finite at every rate a host may run at, at the defaults and
// with every crossover at its maximum.
TEST_P (HostRateTest, NoiseComesOutFinite)
{
    const auto [rate, crossoversAtMaximum] = GetParam();
    host.prepare (static_cast<float> (rate), blockSize);

    if (crossoversAtMaximum)
        for (int i = 0; i < 3; ++i)
            host.setParameter (i, 1.0f);

    FloatBuffers output (2, blockSize);

    for (int block = 0; block < 2 * rate / blockSize; ++block)
    {
        auto input = noise (blockSize, static_cast<unsigned> (block));
        ASSERT_TRUE (host.processReplacing (input, output));

        ASSERT_TRUE (vsthost::allFinite (output)) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, HostRateTest,
    ::testing::Combine (::testing::Values (8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100), ::testing::Bool()),
    [] (const auto& info) {
        return std::to_string (std::get<0> (info.param)) + (std::get<1> (info.param) ? "CrossoversAtMaximum" : "Defaults");
    });

// At 22050 Hz a highest crossover between 0.455 and 0.468 times the rate reaches the filters as it
// is: two such values sound different.
TEST_F (VantorqHost, HighestCrossoversJustBelowHalfOf22050HzSoundDifferent)
{
    constexpr float rate = 22050.0f;
    VstHost other;
    ASSERT_TRUE (open (other));
    host.prepare (rate, blockSize);
    other.prepare (rate, blockSize);
    host.setParameter (2, normalisedCrossover (10100));
    other.setParameter (2, normalisedCrossover (10300));

    bool differ = false;

    for (int block = 0; block < 8; ++block)
    {
        auto input = noise (blockSize, static_cast<unsigned> (block));
        FloatBuffers output (2, blockSize), otherOutput (2, blockSize);
        ASSERT_TRUE (host.processReplacing (input, output) && other.processReplacing (input, otherOutput));
        ASSERT_TRUE (vsthost::allFinite (output) && vsthost::allFinite (otherOutput)) << "block " << block;

        for (int c = 0; c < 2; ++c)
            differ = differ || ! std::equal (output.channel (c), output.channel (c) + blockSize, otherOutput.channel (c));
    }

    EXPECT_NEAR (host.getParameter (2), normalisedCrossover (10100), 1.0e-6f);
    EXPECT_NEAR (other.getParameter (2), normalisedCrossover (10300), 1.0e-6f);
    EXPECT_TRUE (differ);
}

//==================================================================================================
// Values that are not numbers

// A band's attack or release that is NaN for one block leaves the compression as it was: the
// 440 Hz sine (band 2) comes out at the level of a run that never saw NaN.
TEST (VantorqHostNotANumber, AttackOrReleaseForOneBlockLeavesTheLevel)
{
    constexpr float sineRate = 44100.0f;
    struct Case { const char* name; VstInt32 index; };
    const Case cases[] { { "attack2", 11 }, { "release2", 12 } };
    HostCallWatchdog watchdog (std::chrono::seconds (30));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VstHost untouched, probed;
        ASSERT_TRUE (open (untouched) && open (probed));

        const auto reference = vsthost::rms (watchdog.run ("a sine through an untouched instance",
                                                           [&] { return vsthost::playSine (untouched, sineRate, blockSize, -1, 0); }));
        const auto level = vsthost::rms (watchdog.run ("a sine with " + std::string (c.name) + " NaN for one block",
                                                       [&] { return vsthost::playSine (probed, sineRate, blockSize, c.index, 10); }));
        EXPECT_LT (std::abs (20.0 * std::log10 (level / reference)), 0.01) << "level differs in dB";
    }
}
