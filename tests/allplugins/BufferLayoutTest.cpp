// A host may hand the process calls the same memory more than once: the outputs may be the inputs
// (in place), and one buffer may stand for both inputs (a mono source on a stereo effect). Whatever
// the layout, a plug-in must deliver what it delivers from separate buffers holding the same
// samples. Each layout runs in a fresh instance against a fresh instance given separate buffers.
// Input buffers of their own belong to the host, which may read them again after the call.

#include "BuiltPlugins.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    constexpr float sampleRate = 44100.0f;
    constexpr VstInt32 blockSize = 512;
    constexpr int blockCount = 40;
    constexpr float sineFrequency = 440.0f;
    constexpr float sinePeak = 0.663f;
    constexpr float twoPi = 6.2831853f;

    // What the outputs hold before a call: the accumulating call adds to it, the replacing call
    // must overwrite it.
    constexpr float outputFill = 0.25f;

    constexpr VstInt32 noParameter = -1;

    // One column of the table: the plug-in's defaults, or one parameter set to a value.
    struct Setting
    {
        const char* name;
        VstInt32 parameter;
        float value;
    };

    // The columns of the table for each plug-in: its defaults and the settings that change its
    // signal path the most.
    const Setting defaults { "defaults", noParameter, 0.0f };
    const std::vector<Setting> lumaverdSettings { { "Softclip on", 9, 1.0f }, { "Softclip off", 9, 0.0f } };

    std::vector<Setting> settingsOf (const BuiltPlugin& plugin)
    {
        const std::string name = plugin.name;

        if (name == "Lumaverd")
            return lumaverdSettings;

        if (name == "Ombrisk")
            return { defaults, { "masterBypass on", 2, 1.0f } };

        return { defaults };
    }

    // The only one of the three with the accumulating call: JUCE's VST 2 wrapper has none.
    const BuiltPlugin lumaverd { "Lumaverd", LUMAVERD_PLUGIN };

    // The process calls of a plug-in: replacing (true) and, where it has one, accumulating (false).
    std::vector<bool> callsOf (const BuiltPlugin& plugin)
    {
        if (std::string (plugin.name) == lumaverd.name)
            return { true, false };
        return { true };
    }

    enum class Layout
    {
        separate,
        inPlace,
        oneInputBuffer,
        oneInputBufferInPlace
    };

    const char* nameOf (Layout layout)
    {
        switch (layout)
        {
            case Layout::separate:              return "separate buffers";
            case Layout::inPlace:               return "in place";
            case Layout::oneInputBuffer:        return "one buffer for both inputs";
            case Layout::oneInputBufferInPlace: return "one buffer for both inputs, in place";
        }
        return "";
    }

    // The host's input signal, the same on both channels.
    float inputSample (int block, int i)
    {
        return sinePeak * std::sin (twoPi * sineFrequency * (float) (block * blockSize + i) / sampleRate);
    }

    // Both output channels over all blocks, as the host reads them after each call, and how many
    // input samples no longer held what the host wrote after a call (in place, all the outputs).
    struct Output
    {
        std::vector<float> left, right;
        std::size_t changedInputs = 0;
    };

    Output run (const BuiltPlugin& library, const Setting& setting, Layout layout, bool replacing)
    {
        vsthost::VstHost host;
        if (!host.load (library.path))
        {
            ADD_FAILURE() << host.error();
            return {};
        }
        host.prepare (sampleRate, blockSize);
        if (setting.parameter != noParameter)
            host.setParameter (setting.parameter, setting.value);

        vsthost::FloatBuffers in (2, blockSize), out (2, blockSize);
        float* const a = in.channel (0);
        float* const b = in.channel (1);
        float* inputPointers[2] = { a, b };
        float* outputPointers[2] = { out.channel (0), out.channel (1) };
        switch (layout)
        {
            case Layout::separate:
                break;
            case Layout::inPlace:
                outputPointers[0] = a;
                outputPointers[1] = b;
                break;
            case Layout::oneInputBuffer:
                inputPointers[1] = a;
                break;
            case Layout::oneInputBufferInPlace:
                inputPointers[1] = a;
                outputPointers[0] = outputPointers[1] = a;
                break;
        }

        Output result;
        for (int block = 0; block < blockCount; ++block)
        {
            out.fill (outputFill);
            for (int i = 0; i < blockSize; ++i)
                a[i] = b[i] = inputSample (block, i);

            const bool called = replacing ? host.processReplacing (inputPointers, outputPointers, blockSize)
                                          : host.process (inputPointers, outputPointers, blockSize);
            EXPECT_TRUE (called);

            result.left.insert (result.left.end(), outputPointers[0], outputPointers[0] + blockSize);
            result.right.insert (result.right.end(), outputPointers[1], outputPointers[1] + blockSize);
            for (int i = 0; i < blockSize; ++i)
                result.changedInputs += (a[i] != inputSample (block, i)) + (b[i] != inputSample (block, i));
        }
        return result;
    }

    // Sample for sample; a failure names the first sample that differs and the largest difference.
    void expectSameOutput (const Output& actual, const Output& expected)
    {
        const std::vector<float>* const channels[][2] = { { &actual.left, &expected.left },
                                                          { &actual.right, &expected.right } };
        for (int ch = 0; ch < 2; ++ch)
        {
            const std::vector<float>& got = *channels[ch][0];
            const std::vector<float>& want = *channels[ch][1];
            ASSERT_EQ (got.size(), want.size());

            std::size_t differing = 0, first = 0;
            float largest = 0.0f;
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i])
                {
                    if (differing++ == 0)
                        first = i;
                    largest = std::max (largest, std::fabs (got[i] - want[i]));
                }

            EXPECT_EQ (differing, 0u) << "channel " << ch << ": first at sample " << first << " (" << got[first]
                                      << " in place of " << want[first] << "), largest difference " << largest;
        }
    }

    struct BufferLayout : ::testing::TestWithParam<BuiltPlugin> {};
}

TEST_P (BufferLayout, ReplacingCallDeliversTheSeparateBufferResult)
{
    const BuiltPlugin& library = GetParam();
    for (const Setting& setting : settingsOf (library))
    {
        const Output expected = run (library, setting, Layout::separate, true);
        for (const Layout layout : { Layout::inPlace, Layout::oneInputBuffer, Layout::oneInputBufferInPlace })
        {
            SCOPED_TRACE (std::string (setting.name) + ", " + nameOf (layout));
            expectSameOutput (run (library, setting, layout, true), expected);
        }
    }
}

TEST_P (BufferLayout, EitherCallLeavesSeparateInputsAsTheHostWroteThem)
{
    const BuiltPlugin& library = GetParam();
    for (const Setting& setting : settingsOf (library))
        for (const bool replacing : callsOf (library))
        {
            SCOPED_TRACE (std::string (setting.name) + (replacing ? ", replacing" : ", accumulating"));
            EXPECT_EQ (run (library, setting, Layout::separate, replacing).changedInputs, 0u);
        }
}

// The accumulating call adds to outputs of their own; with one buffer for both inputs it adds
// what separate input buffers give.
TEST (BufferLayoutAccumulating, OneBufferForBothInputsAddsTheSeparateBufferResult)
{
    for (const Setting& setting : lumaverdSettings)
    {
        SCOPED_TRACE (setting.name);
        expectSameOutput (run (lumaverd, setting, Layout::oneInputBuffer, false),
                          run (lumaverd, setting, Layout::separate, false));
    }
}

// In place, the outputs hold the input when the call comes: it adds its result to the input.
TEST (BufferLayoutAccumulating, InPlaceAddsTheResultToTheInput)
{
    for (const Setting& setting : lumaverdSettings)
    {
        SCOPED_TRACE (setting.name);
        Output inputPlusResult = run (lumaverd, setting, Layout::separate, true);
        for (std::size_t n = 0; n < inputPlusResult.left.size(); ++n)
        {
            const float input = inputSample ((int) n / blockSize, (int) n % blockSize);
            inputPlusResult.left[n] += input;
            inputPlusResult.right[n] += input;
        }
        expectSameOutput (run (lumaverd, setting, Layout::inPlace, false), inputPlusResult);
    }
}

INSTANTIATE_TEST_SUITE_P (, BufferLayout, ::testing::ValuesIn (builtPlugins),
                          [] (const ::testing::TestParamInfo<BuiltPlugin>& info) { return std::string (info.param.name); });
