// The built Lumaverd.so's editor in the test host's X11 window: its size and place, repainting on
// idle, a real pointer drag sent through the X server, and many openings and closings.

#include <gtest/gtest.h>

#include "FakePointer.h"
#include "OpenFiles.h"
#include "SourceBitmap.h"
#include "VstHost.h"
#include "X11TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

// Last: the X11 headers define macros such as None and Bool.
#include <X11/Xlib.h>

namespace
{
    const std::string libraryPath = LUMAVERD_LIBRARY;

    // Indices in host parameter order, the same order the parameter tables of these tests use.
    constexpr VstInt32 limiterParameter = 2;
    constexpr VstInt32 attackParameter = 3;

    struct LumaverdEditor : ::testing::Test
    {
        // Every test starts with a loaded, opened effect prepared at 44100 Hz with 512-frame
        // blocks; a failed load ends the test here.
        void SetUp() override
        {
            ASSERT_TRUE(host.load(libraryPath)) << host.error();
            host.dispatch(effOpen);
            host.prepare(44100.0f, 512);
        }

        vsthost::VstHost host;
    };

    TEST_F(LumaverdEditor, RectangleIs550By170)
    {
        ERect rect{};
        ASSERT_TRUE(host.editorRect(rect));
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, 550);
        EXPECT_EQ(rect.bottom, 170);
        EXPECT_EQ(host.effect()->flags, 0x19);
    }

    TEST_F(LumaverdEditor, OpensAsAChildOfTheHostWindowAndRepaintsOnIdle)
    {
        const SourceBitmap strip(KNOB_STRIP_BMP);
        ASSERT_EQ(strip.width(), 7095);
        ASSERT_TRUE(host.openEditor()) << host.error();

        Display* display = host.editorWindow().display();
        // The editor must add exactly one window under the host's, at the origin, with the editor
        // rectangle's size, and already mapped.
        const std::vector<unsigned long> children = childWindows(display, host.editorWindow().id());
        ASSERT_EQ(children.size(), 1u);
        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(display, children[0], &attributes), 0);
        EXPECT_EQ(attributes.x, 0);
        EXPECT_EQ(attributes.y, 0);
        EXPECT_EQ(attributes.width, 550);
        EXPECT_EQ(attributes.height, 170);
        EXPECT_EQ(attributes.map_state, IsViewable);

        host.idleEditor(50);
        // The default attack 0.18 picks strip frame static_cast<int>(0.18 * 128) = 23; the values
        // 1.0 and 0.0 below pick the end frames 128 and 0.
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(strip, static_cast<int>(0.18f * 128)));

        host.setParameter(attackParameter, 1.0f);
        host.idleEditor(50);
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(strip, 128));

        host.setParameter(attackParameter, 0.0f);
        host.idleEditor(50);
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(strip, 0));
        host.closeEditor();
    }

    TEST_F(LumaverdEditor, FollowsARealPointerDragAndClick)
    {
        FakePointer pointer;
        std::string reason;
        ASSERT_TRUE(pointer.available(reason)) << reason;
        ASSERT_TRUE(host.openEditor()) << host.error();
        pointer.bringToStage(host.editorWindow().display(), host.editorWindow().id());
        host.idleEditor(30);

        // Each pointer action is followed by idle calls so the editor handles the X events before
        // the next step.
        const auto moveTo = [&](int x, int y) {
            pointer.moveTo(x, y);
            host.idleEditor(30);
        };
        const auto button = [&](bool down) {
            pointer.leftButton(down);
            host.idleEditor(30);
        };
        // The server may hand the events over a little later on a busy machine.
        const auto idleUntilParameterIs = [&](VstInt32 index, float value) {
            // Up to 100 more idle calls, stopping as soon as the value is within 1e-5. The last
            // reading is returned, so a timeout reports the actual value.
            for (int wait = 0; wait < 100 && std::fabs(host.getParameter(index) - value) > 1e-5f; ++wait)
                host.idleEditor(20);
            return host.getParameter(index);
        };

        // Press, drag 30 pixels upward from y 90 to 60 and release; the expected attack is 0.30
        // above the 0.18 default.
        moveTo(40, 90);
        button(true);
        moveTo(40, 75);
        moveTo(42, 60);
        button(false);
        EXPECT_NEAR(idleUntilParameterIs(attackParameter, 0.48f), 0.48f, 1e-5f);

        moveTo(40, 20); // after the release, moving changes nothing
        EXPECT_NEAR(host.getParameter(attackParameter), 0.48f, 1e-5f);

        // A single click at this point is expected to switch the limiter fully on.
        moveTo(395, 140);
        button(true);
        button(false);
        EXPECT_EQ(idleUntilParameterIs(limiterParameter, 1.0f), 1.0f);

        // Some audio, so that the meters show in the picture.
        vsthost::FloatBuffers inputs(2, 512);
        vsthost::FloatBuffers outputs(2, 512);
        for (int block = 0; block < 40; ++block)
        {
            // The phase runs on across blocks because the index counts from the first block: 40
            // blocks of 512 frames of a 0.6-amplitude sine.
            for (int i = 0; i < 512; ++i)
                inputs.channel(0)[i] = inputs.channel(1)[i] =
                    0.6f * std::sin(0.05f * static_cast<float>(block * 512 + i));
            host.processReplacing(inputs, outputs);
        }
        host.idleEditor(50);
        const std::string picture = std::string(EDITOR_TEST_OUTPUT_DIR) + "/lumaverd_editor_host.png";
        EXPECT_TRUE(host.saveEditorPng(picture));
        host.closeEditor();
    }

    TEST_F(LumaverdEditor, ClosesCleanlyManyTimes)
    {
        // Taken before the rounds so that X errors raised by any of the 30 openings and closings
        // show up.
        const int errorsBefore = vsthost::EditorWindow::xErrorCount();
        std::size_t filesAfterFirst = 0;

        for (int round = 0; round < 30; ++round)
        {
            ASSERT_TRUE(host.openEditor()) << host.error();
            host.idleEditor(15);
            ASSERT_EQ(childWindows(host.editorWindow().display(), host.editorWindow().id()).size(), 1u);

            host.dispatch(effEditClose);
            // The effect's own close must remove its child window before the host's close comes.
            EXPECT_TRUE(childWindows(host.editorWindow().display(), host.editorWindow().id()).empty());
            host.closeEditor(); // hosts often send a second close
            // The first round sets the baseline of open files, so whatever is opened only once is
            // not taken for a leak; later rounds must not add to it.
            if (round == 0)
                filesAfterFirst = vsthost::openFileCount();
        }

        EXPECT_EQ(vsthost::openFileCount(), filesAfterFirst) << "something stays open with every editor";
        EXPECT_EQ(vsthost::EditorWindow::xErrorCount(), errorsBefore);

        // After thirty rounds a fresh editor must still follow parameter changes.
        ASSERT_TRUE(host.openEditor()) << host.error();
        host.setParameter(attackParameter, 1.0f);
        host.idleEditor(50);
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(SourceBitmap(KNOB_STRIP_BMP), 128));
        host.closeEditor();
        // Closing the effect after its editor has been shut answers 1.
        EXPECT_EQ(host.close(), 1);
    }

    TEST_F(LumaverdEditor, TwoEffectsKeepTheirEditorsApart)
    {
        // A second instance from the same library, loaded but not sent effOpen, shown beside the
        // fixture's.
        vsthost::VstHost other;
        ASSERT_TRUE(other.load(libraryPath)) << other.error();
        ASSERT_TRUE(host.openEditor()) << host.error();
        ASSERT_TRUE(other.openEditor()) << other.error();

        host.setParameter(attackParameter, 1.0f);
        other.setParameter(attackParameter, 0.0f);
        host.idleEditor(30);
        other.idleEditor(30);
        const SourceBitmap strip(KNOB_STRIP_BMP);
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(strip, 128));
        EXPECT_EQ(attackKnob(other.captureEditor()), knobFrame(strip, 0));

        // With the first editor closed, the other must still repaint: 0.5 * 128 gives strip frame
        // 64.
        host.closeEditor();
        other.setParameter(attackParameter, 0.5f);
        other.idleEditor(30);
        EXPECT_EQ(attackKnob(other.captureEditor()), knobFrame(strip, 64));
        other.closeEditor();
    }
}
