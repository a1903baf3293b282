// A real VST 2 plug-in that nobody here wrote (Debian's dragonfly-reverb-vst, Dragonfly Room
// Reverb) loaded through the test host: if our interface had a wrong number or layout, this
// plug-in and our host would not agree.

#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <sys/stat.h>

namespace
{
    const char* const libraryName = "DragonflyRoomReverb-vst.so";

    // Returns the first directory, in this order, that holds the library, or an empty path, which
    // makes SetUp skip the test.
    std::string findDragonflyRoom()
    {
        for (const char* dir : { "/usr/lib/lxvst", "/usr/lib/vst", "/usr/lib/x86_64-linux-gnu/lxvst",
                                 "/usr/lib/x86_64-linux-gnu/vst", "/usr/local/lib/lxvst", "/usr/local/lib/vst" })
        {
            const auto path = std::string (dir) + "/" + libraryName;
            struct stat info;

            // stat only checks that the path exists. Whether the library loads is tested in SetUp.
            if (stat (path.c_str(), &info) == 0)
                return path;
        }

        return {};
    }

    class DragonflyRoom : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            path = findDragonflyRoom();

            if (path.empty())
                GTEST_SKIP() << libraryName << " not found: install the package dragonfly-reverb-vst";

            // GTEST_SKIP returns from SetUp, so this load runs only when the library was found.
            // effOpen follows the load, before any test body.
            ASSERT_TRUE (host.load (path)) << host.error();
            host.dispatch (effOpen);
        }

        std::string path;
        vsthost::VstHost host;
    };
}

TEST_F (DragonflyRoom, EffectRecordAndIdentity)
{
    const AEffect& e = *host.effect();

    EXPECT_EQ (host.entryPoint(), "main");
    EXPECT_EQ (e.magic, kEffectMagic);
    EXPECT_EQ (e.uniqueID, CCONST ('d', 'f', 'r', '2'));
    EXPECT_EQ (e.numInputs, 2);
    EXPECT_EQ (e.numOutputs, 2);
    EXPECT_EQ (e.numParams, 17);
    EXPECT_EQ (e.numPrograms, 1);
    // The flags must match exactly, so any extra or missing flag fails.
    EXPECT_EQ (e.flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_NE (e.processReplacing, nullptr);
    // The record must offer single-precision processing and no double-precision processing.
    EXPECT_EQ (e.processDoubleReplacing, nullptr);

    EXPECT_EQ (host.effectName(), "Dragonfly Room Reverb");
    EXPECT_EQ (host.productString(), "Dragonfly Room Reverb");
    EXPECT_EQ (host.vendorString(), "Michael Willis");
    EXPECT_EQ (host.dispatch (effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ (host.dispatch (effGetVstVersion), kVstVersion);
    EXPECT_EQ (host.text (effGetProgramNameIndexed, 0).text, "Default");

    // The version query comes first, before the plug-in knows its effect record.
    const auto calls = host.callLog().calls();
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls[0].opcode, audioMasterVersion);
}

TEST_F (DragonflyRoom, ParameterNamesTextsAndValues)
{
    struct Case
    {
        VstInt32 index;
        const char* name;
        const char* display;
        const char* label;
    };

    const Case cases[] = {
        { 0, "Dry Level", "80.000000", "%" },
        { 4, "Size", "12.000000", "m" },
        { 6, "Predelay", "8.000000", "ms" },
        { 7, "Decay", "0.400000", "s" },
        { 11, "High Cut", "16000.000000", "Hz" },
        { 16, "Low Cut", "4.000000", "Hz" },
    };

    // Checks each parameter's name, display text and label. The index is streamed so that a
    // failure names it.
    for (const auto& c : cases)
    {
        EXPECT_EQ (host.paramName (c.index), c.name) << c.index;
        EXPECT_EQ (host.paramDisplay (c.index), c.display) << c.index;
        EXPECT_EQ (host.paramLabel (c.index), c.label) << c.index;
    }

    // 0.8 reads as "80.000000" and 0.25 as "25.000000", so this parameter displays its value times
    // 100.
    EXPECT_FLOAT_EQ (host.getParameter (0), 0.8f);
    host.setParameter (0, 0.25f);
    EXPECT_FLOAT_EQ (host.getParameter (0), 0.25f);
    EXPECT_EQ (host.paramDisplay (0), "25.000000");
    EXPECT_FLOAT_EQ (host.getParameter (4), 1.0f / 6.0f);   // the neighbour is untouched
}

TEST_F (DragonflyRoom, ImpulseGivesAFiniteReverbTail)
{
    constexpr int blockSize = 512;
    constexpr float sampleRate = 44100.0f;
    host.prepare (sampleRate, blockSize);

    vsthost::FloatBuffers in (2, blockSize), out (2, blockSize);
    in.channel (0)[0] = 1.0f;
    in.channel (1)[0] = 1.0f;

    double tailEnergy = 0.0;
    bool allFinite = true;
    // (int) 44100 / 512 is 86 blocks, or 44032 samples.
    const int blocks = (int) sampleRate / blockSize;   // about one second

    for (int b = 0; b < blocks; ++b)
    {
        ASSERT_TRUE (host.processReplacing (in, out));
        // The impulse is in the first block only, and every later block is silence.
        in.fill (0.0f);

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float s = out.channel (c)[i];
                allFinite = allFinite && std::isfinite (s);

                // Block 2 starts at sample 1024, about 23 ms in.
                if (b >= 2)   // past the direct sound and the predelay
                    tailEnergy += (double) s * s;
            }
        }
    }

    EXPECT_TRUE (allFinite);
    // The tail energy, summed over both channels of blocks 2 to 85, only has to exceed 1e-6.
    EXPECT_GT (tailEnergy, 1.0e-6);
    host.suspend();
}

TEST_F (DragonflyRoom, EditorOpensIdlesAndCloses)
{
    ERect rect {};
    ASSERT_TRUE (host.editorRect (rect));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    EXPECT_GT (width, 100);
    EXPECT_GT (height, 100);

    ASSERT_TRUE (host.openEditor()) << host.error();
    host.idleEditor (500);

    const auto image = host.captureEditor();
    // The captured image must be exactly the size the editor reported before it opened.
    ASSERT_EQ (image.width(), width);
    ASSERT_EQ (image.height(), height);
    EXPECT_TRUE (image.savePng (VST2_TEST_OUTPUT_DIR "/dragonfly-room-editor.png"));

    std::set<std::uint32_t> colours;

    // Every third pixel in each direction is sampled, and more than 50 distinct colours count as
    // drawn content.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert (image.pixel (x, y));

    EXPECT_GT (colours.size(), 50u) << "the editor drew nothing";

    host.closeEditor();
    EXPECT_FALSE (host.editorOpen());

    host.idleEditor (20);   // the plug-in survives idle calls after its editor closed
    EXPECT_EQ (host.effectName(), "Dragonfly Room Reverb");
}
