// Both JUCE plug-ins through the test host: damaged state chunks and parameter values that are not
// numbers. Every scenario runs under a watchdog with a time limit, so a call that never returns ends
// the run naming its scenario instead of blocking it.

#include "HostCallWatchdog.h"
#include "StateChunk.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using testsupport::stateChunk;
using vsthost::VstHost;

namespace
{
    using namespace std::chrono_literals;

    constexpr auto timeLimit = 30s;
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float sampleRate = 44100.0f;
    constexpr int blockSize = 512;

    struct Library
    {
        const char* name;
        const char* path;
    };

    void PrintTo (const Library& library, std::ostream* out) { *out << library.name; }

    const Library libraries[] { { "Vantorq", VANTORQ_PLUGIN }, { "Ombrisk", OMBRISK_PLUGIN } };

    // Runs a scenario that returns true when it holds; it must finish within the time limit.
    void expectInTime (const std::string& description, const std::function<bool()>& scenario)
    {
        HostCallWatchdog watchdog (timeLimit);
        EXPECT_TRUE (watchdog.run (description, scenario)) << "the scenario failed (details above)";
    }

    bool open (VstHost& host, const Library& library);

    // Runs a scenario on one freshly opened instance of the library, under the time limit.
    void expectInTimeOn (const Library& library, const std::string& description,
                         const std::function<bool (VstHost&)>& scenario)
    {
        expectInTime (std::string (library.name) + ": " + description, [&]
        {
            VstHost host;
            return open (host, library) && scenario (host);
        });
    }

    bool open (VstHost& host, const Library& library)
    {
        if (! host.load (library.path))
        {
            std::fprintf (stderr, "%s: %s\n", library.name, host.error().c_str());
            return false;
        }

        host.dispatch (effOpen);
        return true;
    }

    std::vector<float> parameters (VstHost& host)
    {
        std::vector<float> values;

        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
            values.push_back (host.getParameter (i));

        return values;
    }

    // Every parameter to the end of its range farther from its default (a switch to the other state).
    void moveAwayFromTheDefaults (VstHost& host)
    {
        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
            host.setParameter (i, host.getParameter (i) > 0.5f ? 0.0f : 1.0f);
    }

    // A chunk of the library with every parameter away from its default.
    std::string changedStateText (const Library& library)
    {
        VstHost source;

        if (! open (source, library))
            return {};

        moveAwayFromTheDefaults (source);

        const auto chunk = source.getChunk();
        return std::string (chunk.data() + 8, chunk.size() - 9);
    }

    std::string replaced (std::string text, const std::string& from, const std::string& to)
    {
        text.replace (text.find (from), from.size(), to);
        return text;
    }

    std::string withFirstValue (std::string text, const std::string& value)
    {
        const auto start = text.find ("value=\"") + 7;
        text.replace (start, text.find ('"', start) - start, value);
        return text;
    }

    // Numbers whose exponent is past the range of an int or of a double.
    const char* const overflowingNumbers[] { "0.5e99999904632568", "1e4294967296", "1e400", "-1e400" };

    struct DamagedChunk
    {
        const char* name;
        std::vector<char> (*make) (const std::string& goodText);
    };

    const DamagedChunk damagedChunks[] {
        // "VC2!", length 5, "<p>", a stray UTF-8 lead byte and the terminator, which the length
        // leaves outside the text.
        { "the 13-byte chunk", [] (const std::string&) {
              return std::vector<char> { 0x56, 0x43, 0x32, 0x21, 0x05, 0x00, 0x00, 0x00, 0x3c, 0x70, 0x3e, char (0xf4), 0x00 };
          } },
        { "stray bytes in the declaration's encoding",
          [] (const std::string& text) { return stateChunk (replaced (text, "UTF-8", "UTF\xc3(8")); } },
        { "a lead byte closing the first value", [] (const std::string& text) {
              auto damaged = text;
              damaged[damaged.find ('"', damaged.find ("value=\"") + 7) - 1] = char (0xf4);
              return stateChunk (damaged);
          } },
        { "text ending inside a sequence", [] (const std::string& text) { return stateChunk (text + "\xf0\x9f"); } },
        { "a processing instruction before text",
          [] (const std::string& text) { return stateChunk (replaced (text, "<PARAM", "<?x?>y<PARAM")); } },
        { "a first value of 0.5e99999904632568",
          [] (const std::string& text) { return stateChunk (withFirstValue (text, overflowingNumbers[0])); } },
        { "a first value of 1e4294967296",
          [] (const std::string& text) { return stateChunk (withFirstValue (text, overflowingNumbers[1])); } },
        { "a first value of 1e400", [] (const std::string& text) { return stateChunk (withFirstValue (text, overflowingNumbers[2])); } },
        { "a first value of -1e400", [] (const std::string& text) { return stateChunk (withFirstValue (text, overflowingNumbers[3])); } },
    };

    class JucePluginHost : public ::testing::TestWithParam<Library>
    {
    };
}

INSTANTIATE_TEST_SUITE_P (Libraries, JucePluginHost, ::testing::ValuesIn (libraries),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_P (JucePluginHost, DamagedChunksChangeNothingAndAnswerAtOnce)
{
    const auto library = GetParam();

    for (const auto& damaged : damagedChunks)
    {
        SCOPED_TRACE (damaged.name);
        expectInTime (std::string (library.name) + ": a chunk with " + damaged.name + ", set into a fresh instance", [&]
        {
            const auto chunk = damaged.make (changedStateText (library));
            VstHost target;

            if (! open (target, library))
                return false;

            const auto before = parameters (target);
            target.setChunk (chunk);

            if (parameters (target) == before)
                return true;

            std::fprintf (stderr, "%s: '%s' changed the parameters\n", library.name, damaged.name);
            return false;
        });
    }
}

TEST_P (JucePluginHost, ValidChunkRestoresExactly)
{
    const auto library = GetParam();
    expectInTime (std::string (library.name) + ": a chunk with every parameter changed, set into a fresh instance", [&]
    {
        VstHost source, target;

        if (! open (source, library) || ! open (target, library))
            return false;

        moveAwayFromTheDefaults (source);

        const auto chunk = source.getChunk();
        target.setChunk (chunk);
        const auto restored = parameters (target), expected = parameters (source);

        for (std::size_t i = 0; i < expected.size(); ++i)
            if (! (restored[i] == expected[i]))
                std::fprintf (stderr, "%s: parameter %zu restored as %g, was %g\n", library.name, i, double (restored[i]), double (expected[i]));

        return restored == expected && target.getChunk() == chunk;
    });
}

// setParameter with NaN and effString2Parameter with "nan" or a number that overflows leave every
// parameter as it was, and the host is not told NaN either. (A switch reads any text but a number
// or a word for on as off, as JUCE's switches do, so it gets only the NaN.)
TEST_P (JucePluginHost, NotANumberLeavesEveryParameterAsItWas)
{
    const auto library = GetParam();
    expectInTimeOn (library, "NaN and texts that are no numbers for every parameter", [&] (VstHost& host)
    {
        const auto before = parameters (host);
        bool held = true;

        auto expectUnchanged = [&] (VstInt32 i, const char* what)
        {
            const auto value = before[static_cast<std::size_t> (i)];

            if (host.getParameter (i) == value)
                return;

            std::fprintf (stderr, "%s: parameter %d reads %g after %s, was %g\n", library.name, i,
                          double (host.getParameter (i)), what, double (value));
            held = false;
        };

        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        {
            const auto display = host.paramDisplay (i);
            host.setParameter (i, notANumber);
            expectUnchanged (i, "NaN");

            if (display == "On" || display == "Off")
                continue;

            std::string texts[] { "nan", overflowingNumbers[0], overflowingNumbers[1], overflowingNumbers[2], overflowingNumbers[3] };

            for (auto& text : texts)
            {
                host.dispatch (effString2Parameter, i, 0, text.data());
                expectUnchanged (i, text.c_str());
            }
        }

        for (const auto& call : host.callLog().callsWith (audioMasterAutomate))
            held = held && ! std::isnan (call.opt);

        return held;
    });
}

TEST_P (JucePluginHost, EditorIdleReturnsAfterNotANumber)
{
    const auto library = GetParam();
    expectInTimeOn (library, "the editor idled after NaN for every parameter", [&] (VstHost& host)
    {
        host.prepare (sampleRate, blockSize);

        if (! host.openEditor())
        {
            std::fprintf (stderr, "%s: %s\n", library.name, host.error().c_str());
            return false;
        }

        host.idleEditor (200);

        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        {
            host.setParameter (i, notANumber);
            char text[] = "nan";
            host.dispatch (effString2Parameter, i, 0, text);
        }

        host.idleEditor (500);
        host.closeEditor();
        return true;
    });
}
