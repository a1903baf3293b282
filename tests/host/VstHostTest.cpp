// The test host against fixture libraries with known answers.

#include "AudioThreadGuard.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using vsthost::VstHost;

namespace
{
    constexpr std::uint32_t red = 0xff0000;
    constexpr std::uint32_t black = 0x000000;
}

TEST (VstHostLoad, ReportsEachFailureWithoutAnEffect)
{
    struct Case
    {
        const char* path;
        const char* errorStart;
    };

    for (const auto& c : { Case { FIXTURE_NOT_A_LIBRARY, "not a loadable library" },
                           Case { "/nonexistent/plugin.so", "not a loadable library" },
                           Case { FIXTURE_NO_ENTRY, "no entry point" },
                           Case { FIXTURE_NULL_ENTRY, "the entry point VSTPluginMain returned no effect" },
                           Case { FIXTURE_WRONG_MAGIC, "the effect record lacks the VST magic" } })
    {
        VstHost host;
        EXPECT_FALSE (host.load (c.path)) << c.path;
        // rfind with a start position of 0 can only match at the very beginning, so this checks
        // that error() starts with the expected text and ignores whatever follows it.
        EXPECT_EQ (host.error().rfind (c.errorStart, 0), 0u) << host.error();
        EXPECT_EQ (host.effect(), nullptr) << c.path;
        // With no effect record, dispatch answers 0 rather than calling into anything, and this
        // holds after every kind of load failure.
        EXPECT_EQ (host.dispatch (effGetVendorString), 0) << c.path;
    }
}

TEST (VstHostLoad, PrefersVSTPluginMainAndFallsBackToMain)
{
    for (const auto& [path, entry] : { std::pair { FIXTURE_PLUGIN, "VSTPluginMain" },
                                       std::pair { FIXTURE_PLUGIN_MAIN, "main" } })
    {
        VstHost host;
        ASSERT_TRUE (host.load (path)) << host.error();
        EXPECT_EQ (host.entryPoint(), entry);
        EXPECT_EQ (host.effect()->uniqueID, CCONST ('K', 'f', 'i', 'x'));
        EXPECT_EQ (host.effectName(), "Fixture");
    }
}

TEST (VstHostLoad, AnswersTheVersionQueryAsTheTestChooses)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));
    // Loading makes the entry point call, and the first callback a plug-in makes from it is the
    // version query.
    const auto calls = host.callLog().calls();
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls[0].opcode, audioMasterVersion);

    VstHost refusing;
    refusing.setVersionAnswer (0);
    EXPECT_FALSE (refusing.load (FIXTURE_PLUGIN));
    EXPECT_EQ (refusing.effect(), nullptr);
    // One recorded call shows the fixture gave up right after the version answer of 0, with no
    // further callbacks.
    ASSERT_EQ (refusing.callLog().calls().size(), 1u);
    EXPECT_EQ (refusing.callLog().calls()[0].opcode, audioMasterVersion);
}

TEST (VstHostCallbacks, RecordsGesturesAutomationAndQueriesWithTheirArguments)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));
    // Loading leaves its own callbacks in the record, so clearing it here leaves only those caused
    // by the dispatch below.
    host.callLog().clear();

    EXPECT_EQ (host.dispatch (effVendorSpecific, 1), 1);   // the host can do "sizeWindow"

    const auto calls = host.callLog().calls();
    ASSERT_EQ (calls.size(), 4u);
    EXPECT_EQ (calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ (calls[0].index, 1);
    EXPECT_EQ (calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ (calls[1].index, 1);
    EXPECT_FLOAT_EQ (calls[1].opt, 0.25f);
    EXPECT_EQ (calls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ (calls[3].opcode, audioMasterCanDo);
    EXPECT_STREQ (calls[3].text, "sizeWindow");
    EXPECT_EQ (host.callLog().count (audioMasterAutomate), 1u);

    host.callLog().clear();
    EXPECT_TRUE (host.callLog().calls().empty());
}

TEST (VstHostDispatcher, ReadsTextsIntoBuffersOfTheTestsSize)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));

    EXPECT_EQ (host.paramName (0), "Gain");
    EXPECT_EQ (host.vendorString(), "Kestrune");

    // "LongName1234" is 12 characters plus its NUL, so a 32-byte buffer holds it and written comes
    // to 13.
    const auto roomy = host.text (effGetParamName, 1, 32);
    EXPECT_EQ (roomy.text, "LongName1234");
    EXPECT_EQ (roomy.written, 13u);
    EXPECT_FALSE (roomy.overran);

    // At 8 bytes the same 13-byte answer runs past the buffer into the guard zone, so overran is
    // set.
    const auto tight = host.text (effGetParamName, 1, 8);
    EXPECT_TRUE (tight.overran);

    // The fixture writes nothing for index 5, so the buffer stays unchanged: written is 0 and the
    // text ends at the first byte.
    const auto untouched = host.text (effGetParamName, 5);
    EXPECT_EQ (untouched.written, 0u);
    EXPECT_EQ (untouched.text, "");
}

TEST (VstHostDispatcher, CanDoChunksAndParameters)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));

    EXPECT_EQ (host.canDo ("bypass"), 1);
    // In effCanDo answers, -1 means the plug-in says it cannot, unlike 0, which means it does not
    // know.
    EXPECT_EQ (host.canDo ("offline"), -1);

    EXPECT_EQ (host.getChunk(), (std::vector<char> { 'c', 'h', 'u', 'n', 'k' }));
    EXPECT_EQ (host.setChunk ({ 'a', 'b', 'c' }), 1);
    EXPECT_EQ (host.getChunk(), (std::vector<char> { 'a', 'b', 'c' }));

    host.setParameter (1, 0.75f);
    EXPECT_FLOAT_EQ (host.getParameter (1), 0.75f);
    // Parameter 0 was never set, so it still holds its initial 0.5.
    EXPECT_FLOAT_EQ (host.getParameter (0), 0.5f);
}

TEST (VstHostProcessing, ReplacingAndAccumulatingCallsWithoutAllocationOrLock)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));
    host.prepare (48000.0f, 64);

    // The outputs start at 1.0, so a replacing call that added instead of writing would leave 1.25
    // rather than 0.25.
    vsthost::FloatBuffers in (2, 64, 0.5f), out (2, 64, 1.0f);
    vsthost::DoubleBuffers inD (2, 64), outD (2, 64);

    // The guard counts allocations and locks until disarm(), so only host calls happen before that
    // point and the checks come after it.
    testsupport::AudioThreadGuard guard;
    const bool replaced = host.processReplacing (in, out);
    // Index 2 asks the fixture for the process level it was told during the block just processed;
    // with no fixed level set, that is realtime.
    const auto levelInReplacing = host.dispatch (effVendorSpecific, 2);
    const bool accumulated = host.process (in, out);
    // The first block of 64 frames moved samplePos from 0 to 64, which is what the fixture read
    // during the second block.
    const auto samplePosOfSecondBlock = host.dispatch (effVendorSpecific, 3);
    // This stays inside the guard so that the path where the plug-in has no entry is counted too.
    const bool doubled = host.processDoubleReplacing (inD, outD);
    guard.disarm();

    EXPECT_TRUE (replaced);
    EXPECT_TRUE (accumulated);
    EXPECT_FALSE (doubled);   // the fixture has no double-precision entry
    EXPECT_EQ (guard.allocations(), 0);
    EXPECT_EQ (guard.locks(), 0);

    // Worked value: replacing writes 0.25 over the 1.0, then accumulating adds another 0.25,
    // giving 0.5.
    EXPECT_FLOAT_EQ (out.channel (0)[0], 0.5f);   // 0.25 written, then 0.25 added
    EXPECT_FLOAT_EQ (out.channel (1)[63], 0.5f);
    EXPECT_EQ (levelInReplacing, kVstProcessLevelRealtime);
    EXPECT_EQ (samplePosOfSecondBlock, 64);
    EXPECT_EQ (host.timeInfo().sampleRate, 48000.0);

    // Once a fixed level is set, it is answered even inside the process call.
    host.setProcessLevel (kVstProcessLevelOffline);
    host.processReplacing (in, out);
    EXPECT_EQ (host.dispatch (effVendorSpecific, 2), kVstProcessLevelOffline);
}

TEST (VstHostEditor, OpensCapturesResizesAndCloses)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));
    // X errors are counted, so this snapshot lets the end of the test show that opening, resizing
    // and closing raised none.
    const int xErrorsBefore = vsthost::EditorWindow::xErrorCount();

    ASSERT_TRUE (host.openEditor()) << host.error();
    // The editor gets a short idle so it paints before the capture.
    host.idleEditor (50);

    auto image = host.captureEditor();
    ASSERT_EQ (image.width(), 80);
    ASSERT_EQ (image.height(), 60);

    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 79, 59 }, std::pair { 40, 30 } })
        EXPECT_EQ (image.pixel (x, y), red) << x << "," << y;

    // The fixture asks for 100 x 70 through audioMasterSizeWindow; the window takes that size only
    // at the next idleEditor.
    EXPECT_EQ (host.dispatch (effVendorSpecific, 4), 1);   // the plug-in asks for 100 x 70
    host.idleEditor (50);
    image = host.captureEditor();
    ASSERT_EQ (image.width(), 100);
    ASSERT_EQ (image.height(), 70);
    EXPECT_EQ (image.pixel (10, 10), red);
    // Point (90,65) lies outside the 80 x 60 area the red child covers, so it shows the black
    // parent.
    EXPECT_EQ (image.pixel (90, 65), black);   // the parent window around the child

    EXPECT_TRUE (image.savePng (HOST_TEST_OUTPUT_DIR "/fixture-editor.png"));

    host.closeEditor();
    EXPECT_FALSE (host.editorOpen());
    EXPECT_FALSE (host.editorWindow().exists());
    EXPECT_EQ (vsthost::EditorWindow::xErrorCount(), xErrorsBefore);
}

// A picture of one colour is a window nothing has painted yet: it never counts as settled. The
// fixture's editor fills its window red until it asks for a larger one, around which the parent
// shows black.
TEST (VstHostEditor, CapturesThePictureOnceTheEditorHasPaintedAndStaysTheSame)
{
    VstHost host;
    ASSERT_TRUE (host.load (FIXTURE_PLUGIN));
    ASSERT_TRUE (host.openEditor()) << host.error();

    // Before the resize request the whole window is red, a single colour, so no capture counts as
    // settled and the 500 ms run out.
    EXPECT_TRUE (host.captureSettledEditor (std::chrono::milliseconds (500)).empty());

    EXPECT_EQ (host.dispatch (effVendorSpecific, 4), 1);
    // After the request the picture holds red and black, so it can settle; the long timeout allows
    // for slow builds.
    const auto settled = host.captureSettledEditor (std::chrono::seconds (30));
    ASSERT_FALSE (settled.empty());
    EXPECT_EQ (settled.pixel (10, 10), red);
    EXPECT_EQ (settled.pixel (90, 65), black);
    EXPECT_TRUE (settled == host.captureEditor());

    host.closeEditor();
}
