/*
 * Checks the built library as a host sees it through the plug-in interface: the effect record, the
 * single call it makes back to the host, and the answer to every dispatcher opcode. It also covers
 * how parameters, programs and their names are stored and handed out. The LoadedEffect fixture
 * loads a fresh effect before each test, and allParameters reads all ten parameters so a test can
 * compare the whole state at once.
 */
#include "VstHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
    const std::string libraryPath = LUMAVERD_LIBRARY;

    // Names in host parameter order; entry i is parameter i's name, also used to label failure
    // traces.
    const std::array<const char*, 10> parameterNames = {
        "Threshold", "Ratio", "Limiter", "Attack", "Release", "Depth", "Output", "Active", "Auto", "Softclip"};

    // Values every program starts with, in the same parameter order.
    const std::array<float, 10> defaultValues = {0.5f, 0.5f, 0.0f, 0.18f, 0.23f, 0.0f, 0.63f, 1.0f, 0.0f, 1.0f};

    struct LoadedEffect : ::testing::Test
    {
        void SetUp() override { ASSERT_TRUE(host.load(libraryPath)) << host.error(); }

        std::vector<float> allParameters()
        {
            std::vector<float> values;
            for (VstInt32 i = 0; i < 10; ++i)
                values.push_back(host.getParameter(i));
            return values;
        }

        vsthost::VstHost host;
    };
}

// A host that reports version 0 must get no effect, after exactly one version query.
TEST(LumaverdLibrary, HostThatAnswersZeroToTheVersionGetsNoEffect)
{
    vsthost::VstHost host;
    host.setVersionAnswer(0);
    EXPECT_FALSE(host.load(libraryPath));
    EXPECT_EQ(host.effect(), nullptr);
    EXPECT_EQ(host.callLog().count(audioMasterVersion), 1u);
}

TEST_F(LoadedEffect, EffectRecordAfterConstruction)
{
    const AEffect& e = *host.effect();
    EXPECT_EQ(host.entryPoint(), "main");
    EXPECT_EQ(e.magic, kEffectMagic);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.process, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.setParameter, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
    EXPECT_EQ(e.processDoubleReplacing, nullptr);
    EXPECT_EQ(e.numPrograms, 16);
    EXPECT_EQ(e.numParams, 10);
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.flags, effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(e.ioRatio, 1.0f);
    EXPECT_NE(e.object, nullptr);
    EXPECT_EQ(e.user, nullptr);
    EXPECT_EQ(e.uniqueID, 0x4B734C6D) << "KsLm";
    EXPECT_EQ(e.version, 1);
    EXPECT_EQ(e.resvd1, 0);
    EXPECT_EQ(e.resvd2, 0);
    EXPECT_EQ(e.realQualities, 0);
    EXPECT_EQ(e.offQualities, 0);
    // Comparing as vectors makes a failure print every byte of the reserved array.
    EXPECT_EQ(std::vector<char>(std::begin(e.future), std::end(e.future)), std::vector<char>(sizeof(e.future), 0));
}

// The plug-in calls the host only from `main`, for the version.
TEST_F(LoadedEffect, CallsTheHostOnlyForTheVersion)
{
    host.prepare(48000.0f, 256);
    host.setParameter(0, 0.3f);
    vsthost::FloatBuffers in(2, 256, 0.5f), out(2, 256);
    host.processReplacing(in, out);
    host.process(in, out);
    host.setProgram(3);
    host.setProgramName("Renamed");

    const auto calls = host.callLog().calls();
    // Even after preparing, processing and changing programs, the log holds only the version query
    // made while loading.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
}

// Every dispatcher opcode with the same harmless arguments: index 0, value 0, a zeroed buffer, opt 0.
// The opcodes are the interface's published numbers, so that a wrong number in our header shows
// here. Closing the effect and opening and closing the editor window are asked separately.
TEST_F(LoadedEffect, AnswersEveryOpcode)
{
    constexpr VstInt32 closeOpcode = 1, editOpenOpcode = 14, editCloseOpcode = 15;
    const std::map<VstInt32, VstIntPtr> answers = {
        {3, 0},           // effGetProgram
        {13, 1},          // effEditGetRect
        {22, 0x4E764566}, // effIdentify: NvEf
        {26, 1},          // effCanBeAutomated
        {28, 1},          // effGetNumProgramCategories
        {29, 1},          // effGetProgramNameIndexed
        {31, 1},          // effConnectInput
        {32, 1},          // effConnectOutput
        {43, 1},          // effSetBlockSizeAndSampleRate
        {45, 1},          // effGetEffectName
        {47, 1},          // effGetVendorString
        {48, 1},          // effGetProductString
        {57, 1},          // effKeysRequired
        {58, 2200},       // effGetVstVersion
        {59, -1},         // effEditKeyDown
        {60, -1},         // effEditKeyUp
        {63, -1},         // effGetCurrentMidiProgram
    };

    for (VstInt32 opcode = -2; opcode < 300; ++opcode)
    {
        // Closing here would leave the rest of the loop dispatching to a closed effect.
        if (opcode == closeOpcode || opcode == editOpenOpcode || opcode == editCloseOpcode)
            continue;
        // Zeroed and 8-byte aligned, so an opcode that writes a pointer-sized value or a structure
        // into it has room and alignment. A fresh buffer per opcode keeps one answer from feeding
        // the next.
        alignas(8) char buffer[512] = {};
        const auto row = answers.find(opcode);
        // Opcodes not in the table, including -2, -1 and the rest up to 299, must answer 0.
        const VstIntPtr expected = row != answers.end() ? row->second : 0;
        EXPECT_EQ(host.dispatch(opcode, 0, 0, buffer, 0.0f), expected) << "opcode " << opcode;
    }
    for (const VstInt32 opcode : {1000, 0x7fffffff, -1000})
        EXPECT_EQ(host.dispatch(opcode, 0, 0, nullptr, 0.0f), 0) << "opcode " << opcode;
}

TEST_F(LoadedEffect, EditorRequests)
{
    ERect rect {};
    ASSERT_TRUE(host.editorRect(rect));
    EXPECT_EQ(rect.right - rect.left, 550);
    EXPECT_EQ(rect.bottom - rect.top, 170);

    ASSERT_TRUE(host.openEditor()) << host.error();
    // While the editor is open, idle answers 0, key events answer -1 and the knob-mode request
    // answers 0.
    EXPECT_EQ(host.dispatch(effEditIdle), 0);
    EXPECT_EQ(host.dispatch(effEditKeyDown, 'a'), -1);
    EXPECT_EQ(host.dispatch(effEditKeyUp, 'a'), -1);
    EXPECT_EQ(host.dispatch(effSetEditKnobMode, 0, 2), 0);
    host.closeEditor();
}

TEST_F(LoadedEffect, IdentityTexts)
{
    EXPECT_EQ(host.effectName(), "Lumaverd");
    EXPECT_EQ(host.productString(), "Lumaverd");
    EXPECT_EQ(host.vendorString(), "Kestrune");
    // Neither capability is claimed, and the category reported is the unknown one.
    EXPECT_EQ(host.canDo("receiveVstEvents"), 0);
    EXPECT_EQ(host.canDo("bypass"), 0);
    EXPECT_EQ(host.dispatch(effGetPlugCategory), kPlugCategUnknown);
}

TEST_F(LoadedEffect, ParameterNamesLabelsAndDisplays)
{
    for (VstInt32 i = 0; i < 10; ++i)
    {
        const auto name = host.text(effGetParamName, i);
        EXPECT_EQ(name.text, parameterNames[i]);
        // written counts the terminating zero, so a name of n characters writes n + 1 bytes.
        EXPECT_EQ(name.written, std::strlen(parameterNames[i]) + 1);
    }
    for (const VstInt32 index : {10, -1, 99})
        EXPECT_EQ(host.text(effGetParamName, index).written, 0u) << "index " << index;

    for (const VstInt32 opcode : {effGetParamLabel, effGetParamDisplay})
        for (const VstInt32 index : {0, 7, 9, 10, -1, 99})
        {
            const auto text = host.text(opcode, index);
            // Labels and displays are empty for every index, in range or not: only the terminating
            // zero is written.
            EXPECT_EQ(text.written, 1u) << "opcode " << opcode << " index " << index;
            EXPECT_EQ(text.text, "");
        }

    // Automation is answered yes even for an index past the last parameter.
    EXPECT_EQ(host.dispatch(effCanBeAutomated, 99), 1);
}

TEST_F(LoadedEffect, ParametersStoreWhatTheHostSets)
{
    EXPECT_EQ(allParameters(), std::vector<float>(defaultValues.begin(), defaultValues.end()));

    // Values outside 0..1 are kept as set, not clamped.
    host.setParameter(6, 1.5f);
    host.setParameter(0, -0.25f);
    EXPECT_EQ(host.getParameter(6), 1.5f);
    EXPECT_EQ(host.getParameter(0), -0.25f);

    const auto before = allParameters();
    // Writes to indices outside 0..9 change nothing, and reads there give 0.
    host.setParameter(10, 0.77f);
    host.setParameter(-1, 0.77f);
    EXPECT_EQ(allParameters(), before);
    EXPECT_EQ(host.getParameter(10), 0.0f);
    EXPECT_EQ(host.getParameter(-1), 0.0f);
}

// Damaged automation or a damaged project may bring values that are not finite (NaN, +-inf): the
// parameter keeps the value it had, and the output stays finite.
TEST_F(LoadedEffect, ParametersRefuseValuesThatAreNotFinite)
{
    constexpr VstInt32 blockSize = 256;
    host.prepare(44100.0f, blockSize);
    vsthost::FloatBuffers in(2, blockSize), out(2, blockSize);
    for (int i = 0; i < blockSize; ++i)
        in.channel(0)[i] = in.channel(1)[i] = 0.9f * std::sin(0.05f * static_cast<float>(i));

    // Ten parameters times three values make 30 cases, each named by the trace on failure.
    for (VstInt32 index = 0; index < 10; ++index)
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()})
        {
            SCOPED_TRACE(std::string(parameterNames[index]) + " set to " + std::to_string(value));
            const float earlier = host.getParameter(index);
            host.setParameter(index, value);
            EXPECT_EQ(host.getParameter(index), earlier);

            host.processReplacing(in, out);
            EXPECT_TRUE(vsthost::allFinite(out));
            // The next case starts where this one should have left the effect.
            host.setParameter(index, earlier);
        }
}

TEST_F(LoadedEffect, EachProgramKeepsItsOwnValues)
{
    host.setParameter(2, 1.0f);
    auto expected = std::vector<float>(defaultValues.begin(), defaultValues.end());
    expected[2] = 1.0f;
    EXPECT_EQ(allParameters(), expected);

    // Switching programs answers 0 and shows that program's own values, still the defaults, while
    // program 0 keeps its limiter at 1.
    EXPECT_EQ(host.setProgram(7), 0);
    EXPECT_EQ(host.getProgram(), 7);
    EXPECT_EQ(allParameters(), std::vector<float>(defaultValues.begin(), defaultValues.end()));
    host.setParameter(4, 0.9f);

    host.setProgram(0);
    EXPECT_EQ(allParameters(), expected);
    host.setProgram(7);
    EXPECT_EQ(host.getParameter(4), 0.9f);
}

TEST_F(LoadedEffect, ProgramNumbersOutsideTheRangeChangeNothing)
{
    host.setProgram(5);
    // 16 is one past the last of the 16 programs; out-of-range numbers answer 0 and leave program
    // 5 selected.
    for (const VstInt32 program : {16, -1, 1000})
    {
        EXPECT_EQ(host.setProgram(program), 0);
        EXPECT_EQ(host.getProgram(), 5) << "after " << program;
    }
}

TEST_F(LoadedEffect, ProgramNames)
{
    for (VstInt32 i = 0; i < 16; ++i)
    {
        const auto name = host.text(effGetProgramNameIndexed, i, 256, 3);
        EXPECT_EQ(name.answer, 1);
        EXPECT_EQ(name.text, "Default") << "program " << i;
    }
    EXPECT_EQ(host.programName(), "Default");

    host.setProgram(15);
    // The name holds printf conversions; it must come back verbatim, which shows it is copied as
    // text.
    host.setProgramName("100% %s%n %d");
    EXPECT_EQ(host.programName(), "100% %s%n %d");
    EXPECT_EQ(host.text(effGetProgramNameIndexed, 15).text, "100% %s%n %d");
    // Renaming program 15 leaves program 14's name alone.
    EXPECT_EQ(host.text(effGetProgramNameIndexed, 14).text, "Default");

    for (const VstInt32 index : {16, -1})
    {
        const auto outside = host.text(effGetProgramNameIndexed, index);
        // Outside 0..15 the query answers 0 and writes nothing.
        EXPECT_EQ(outside.answer, 0);
        EXPECT_EQ(outside.written, 0u) << "index " << index;
    }
}

// Names handed to the host fit the interface's 24-byte program-name buffer.
TEST_F(LoadedEffect, LongProgramNamesAreCutForTheHost)
{
    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    host.setProgramName(forty);

    for (const VstInt32 opcode : {VstInt32{effGetProgramName}, VstInt32{effGetProgramNameIndexed}})
    {
        // With a 24-byte buffer the forty-character name comes back as its first 23 characters
        // plus the terminator, without overrunning the buffer.
        const auto name = host.text(opcode, 0, 24);
        EXPECT_FALSE(name.overran);
        EXPECT_EQ(name.text, forty.substr(0, 23));
    }
}

TEST_F(LoadedEffect, SuspendAndResumeAreAccepted)
{
    // Mains state 0 and then 1 both answer 0, and so does a repeated effOpen.
    EXPECT_EQ(host.dispatch(effMainsChanged, 0, 0), 0);
    EXPECT_EQ(host.dispatch(effMainsChanged, 0, 1), 0);
    EXPECT_EQ(host.dispatch(effOpen), 0);
}

TEST_F(LoadedEffect, CloseAnswersOne)
{
    // Closing answers 1, and the host drops its effect pointer.
    EXPECT_EQ(host.close(), 1);
    EXPECT_EQ(host.effect(), nullptr);
}
