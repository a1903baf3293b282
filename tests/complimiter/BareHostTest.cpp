// The built Lumaverd.so in a host process that brings little of its own: no X error handler, so
// Xlib's default one ends the process at the first X error of any connection in it, and no
// fontconfig, so the library is the only one to use it and takes it along when it is unloaded.

#include <gtest/gtest.h>

#include "SourceBitmap.h"
#include "VstHost.h"
#include "X11TestSupport.h"

#include <malloc.h>

#include <cstddef>
#include <string>

namespace
{
    const std::string libraryPath = LUMAVERD_LIBRARY;

    constexpr VstInt32 attackParameter = 3;

    struct BareHost : ::testing::Test
    {
        void SetUp() override { vsthost::EditorWindow::leaveXErrorsToXlib(); }
    };

    // The window manager closes the host's window with the editor inside; the host then idles and
    // closes the editor, or closes it at once. Later the editor opens again in a new window.
    TEST_F(BareHost, EditorOutlivesTheHostWindowItWasOpenedIn)
    {
        vsthost::VstHost host;
        ASSERT_TRUE(host.load(libraryPath)) << host.error();
        host.dispatch(effOpen);

        for (const bool idleFirst : {true, false})
        {
            ASSERT_TRUE(host.openEditor()) << host.error();
            host.idleEditor(30);
            host.editorWindow().destroy();
            if (idleFirst)
                host.idleEditor(50);
            host.closeEditor();
        }

        ASSERT_TRUE(host.openEditor()) << host.error();
        EXPECT_EQ(childWindows(host.editorWindow().display(), host.editorWindow().id()).size(), 1u);
        host.setParameter(attackParameter, 1.0f);
        host.idleEditor(50);
        EXPECT_EQ(attackKnob(host.captureEditor()), knobFrame(SourceBitmap(KNOB_STRIP_BMP), 128));
        host.closeEditor();
    }

    std::size_t heapInUse()
    {
        const struct mallinfo2 heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    }

    // Hosts load, construct and unload plug-ins while they scan them, mostly without opening an
    // editor. fontconfig's configuration stays in the heap for good when the library is unloaded
    // without tearing it down: the library must not make the process's default one, and must free
    // its own when the editor's window closes.
    TEST_F(BareHost, LoadingAndUnloadingLeavesNoFontConfigurationBehind)
    {
        constexpr int loads = 5;
        constexpr std::size_t allowedPerLoad = 16 * 1024; // a font configuration takes some 200 KB
        for (const bool withEditor : {false, true})
        {
            const auto loadConstructUnload = [withEditor] {
                vsthost::VstHost host;
                ASSERT_TRUE(host.load(libraryPath)) << host.error();
                host.dispatch(effOpen);
                if (withEditor)
                {
                    ASSERT_TRUE(host.openEditor()) << host.error();
                    host.idleEditor(20);
                    host.closeEditor();
                }
            };
            loadConstructUnload(); // what the C library, Xlib and the test host keep from the first
            const std::size_t before = heapInUse();
            for (int n = 0; n < loads; ++n)
                loadConstructUnload();
            const std::size_t after = heapInUse();
            EXPECT_LT(after, before + loads * allowedPerLoad)
                << (withEditor ? "with" : "without") << " an editor; bytes kept per load: " << (after - before) / loads;
        }

        // The read-outs are still drawn when the editor opens.
        vsthost::VstHost host;
        ASSERT_TRUE(host.load(libraryPath)) << host.error();
        host.dispatch(effOpen);
        ASSERT_TRUE(host.openEditor()) << host.error();
        host.idleEditor(50);
        const vsthost::RgbImage shown = host.captureEditor();
        const SourceBitmap background(BACKGROUND_BMP);
        ASSERT_EQ(background.width(), 550);
        for (const int lineTop : {40, 52, 64, 76, 88, 100, 112})
            EXPECT_NE(area(shown, 240, lineTop, 60, 10), background.area(240, lineTop, 60, 10))
                << "no text in the line at " << lineTop;
        host.closeEditor();
    }
}
