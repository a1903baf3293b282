// Both JUCE plug-ins through the test host: damaged state chunks and parameter values that are not
// numbers. Every scenario runs under a watchdog with a time limit, so a call that never returns ends
// the run naming its scenario instead of blocking it.

#include "BuiltPlugins.h"
#include "HostCallWatchdog.h"
#include "OverflowingNumbers.h"
#include "StateChunk.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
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

    // Runs a scenario that must finish within the time limit.
    void runInTime (const std::string& description, const std::function<void()>& scenario)
    {
        HostCallWatchdog watchdog (timeLimit);
        watchdog.run (description, scenario);
    }

    // Loads the library and opens the plug-in; false with the host's error() on failure.
    bool open (VstHost& host, const BuiltPlugin& library)
    {
        if (! host.load (library.path))
            return false;

        host.dispatch (effOpen);
        return true;
    }

    // Runs a scenario on one freshly opened instance of the library, under the time limit.
    void runInTimeOn (const BuiltPlugin& library, const std::string& description,
                      const std::function<void (VstHost&)>& scenario)
    {
        runInTime (std::string (library.name) + ": " + description, [&]
        {
            VstHost host;
            ASSERT_TRUE (open (host, library)) << host.error();
            scenario (host);
        });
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

    // The text of a chunk of the library with every parameter away from its default.
    void changedStateText (const BuiltPlugin& library, std::string& text)
    {
        VstHost source;
        ASSERT_TRUE (open (source, library)) << source.error();
        moveAwayFromTheDefaults (source);

        const auto chunk = source.getChunk();
        ASSERT_GT (chunk.size(), 9u);
        text.assign (chunk.data() + 8, chunk.size() - 9);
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

    struct DamagedChunk
    {
        std::string name;
        std::function<std::vector<char> (const std::string& goodText)> make;
    };

    // Chunks damaged in their bytes or their text, and one for each number that overflows as the
    // first value.
    std::vector<DamagedChunk> damagedChunks()
    {
        std::vector<DamagedChunk> chunks {
            // "VC2!", length 5, "<p>", a stray UTF-8 lead byte and the terminator, which the length
            // counts into the text (copyXmlToBinary's length leaves it out).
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
        };

        for (const auto* number : overflowingNumbers)
            chunks.push_back ({ std::string ("a first value of ") + number,
                                [number] (const std::string& text) { return stateChunk (withFirstValue (text, number)); } });

        return chunks;
    }

    class JucePluginHost : public ::testing::TestWithParam<BuiltPlugin>
    {
    };
}

INSTANTIATE_TEST_SUITE_P (Libraries, JucePluginHost, ::testing::ValuesIn (builtJucePlugins),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_P (JucePluginHost, DamagedChunksChangeNothingAndAnswerAtOnce)
{
    const auto library = GetParam();

    for (const auto& damaged : damagedChunks())
    {
        SCOPED_TRACE (damaged.name);
        runInTime (std::string (library.name) + ": a chunk with " + damaged.name + ", set into a fresh instance", [&]
        {
            std::string text;
            ASSERT_NO_FATAL_FAILURE (changedStateText (library, text));
            const auto chunk = damaged.make (text);
            VstHost target;
            ASSERT_TRUE (open (target, library)) << target.error();

            const auto before = parameters (target);
            target.setChunk (chunk);
            EXPECT_EQ (parameters (target), before) << "the chunk changed the parameters";
        });
    }
}

TEST_P (JucePluginHost, ValidChunkRestoresExactly)
{
    runInTimeOn (GetParam(), "a chunk with every parameter changed, set into a fresh instance", [&] (VstHost& target)
    {
        VstHost source;
        ASSERT_TRUE (open (source, GetParam())) << source.error();
        moveAwayFromTheDefaults (source);

        const auto chunk = source.getChunk();
        target.setChunk (chunk);
        const auto restored = parameters (target), expected = parameters (source);
        ASSERT_EQ (restored.size(), expected.size());

        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (restored[i], expected[i]) << "parameter " << i;

        EXPECT_TRUE (target.getChunk() == chunk) << "the restored instance gives a chunk of its own";
    });
}

// setParameter with NaN and effString2Parameter with "nan" or a number that overflows leave every
// parameter as it was, and the host is not told NaN either. (A switch reads any text but a number
// or a word for on as off, as JUCE's switches do, so it gets only the NaN.)
TEST_P (JucePluginHost, NotANumberLeavesEveryParameterAsItWas)
{
    runInTimeOn (GetParam(), "NaN and texts that are no numbers for every parameter", [&] (VstHost& host)
    {
        const auto before = parameters (host);
        std::vector<std::string> texts { "nan" };
        texts.insert (texts.end(), std::begin (overflowingNumbers), std::end (overflowingNumbers));

        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        {
            const auto value = before[static_cast<std::size_t> (i)];
            const auto display = host.paramDisplay (i);
            host.setParameter (i, notANumber);
            EXPECT_EQ (host.getParameter (i), value) << "parameter " << i << " after NaN";

            if (display == "On" || display == "Off")
                continue;

            for (auto& text : texts)
            {
                host.dispatch (effString2Parameter, i, 0, text.data());
                EXPECT_EQ (host.getParameter (i), value) << "parameter " << i << " after " << text;
            }
        }

        for (const auto& call : host.callLog().callsWith (audioMasterAutomate))
            EXPECT_FALSE (std::isnan (call.opt)) << "the host was told NaN for parameter " << call.index;
    });
}

TEST_P (JucePluginHost, EditorIdleReturnsAfterNotANumber)
{
    runInTimeOn (GetParam(), "the editor idled after NaN for every parameter", [&] (VstHost& host)
    {
        host.prepare (sampleRate, blockSize);
        ASSERT_TRUE (host.openEditor()) << host.error();
        host.idleEditor (200);

        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        {
            host.setParameter (i, notANumber);
            char text[] = "nan";
            host.dispatch (effString2Parameter, i, 0, text);
        }

        host.idleEditor (500);
        host.closeEditor();
    });
}
