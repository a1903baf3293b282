// The built Lumaverd.so in a host process that brings little of its own: no X error handler, so
// Xlib's default one ends the process at the first X error of any connection in it, and no
// fontconfig, so the library is the only one to use it and takes it along when it is unloaded.

#include <gtest/gtest.h>

#include "SourceBitmap.h"
#include "VstHost.h"
#include "X11TestSupport.h"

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
}
