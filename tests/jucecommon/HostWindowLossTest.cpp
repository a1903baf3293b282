// Both JUCE plug-ins through the test host in a host process with no X error handler of its own:
// Xlib's default one ends the process at the first X error of any connection in it. The window
// manager closes the host's window with the editor inside; the host then idles and closes the
// editor, or closes it at once, and later opens it again in a new window. Each scenario runs in a
// child process, so that an X error ending it fails the test instead of the run.

#include "BuiltPlugins.h"
#include "EditorWindow.h"
#include "VstHost.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
    using namespace std::chrono_literals;

    constexpr auto timeLimit = 60s;

    struct HostWindowLoss : ::testing::TestWithParam<BuiltPlugin> {};

    bool editorOutlivesItsHostWindow (const BuiltPlugin& library, bool idleFirst)
    {
        vsthost::EditorWindow::leaveXErrorsToXlib();
        vsthost::VstHost host;

        if (! host.load (library.path))
        {
            std::fprintf (stderr, "%s: %s\n", library.name, host.error().c_str());
            return false;
        }

        host.dispatch (effOpen);

        for (int round = 0; round < 2; ++round)
        {
            if (! host.openEditor())
                return false;

            host.idleEditor (300);
            host.editorWindow().destroy();

            // Every knob and button moves, so that the idle repaints the editor's lost window.
            for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
                host.setParameter (i, host.getParameter (i) > 0.5f ? 0.0f : 1.0f);

            if (idleFirst)
                host.idleEditor (300);

            host.closeEditor();
        }

        if (! host.openEditor())
            return false;

        host.idleEditor (300);
        const bool shown = ! host.captureEditor().empty();
        host.closeEditor();
        return shown;
    }

    TEST_P (HostWindowLoss, EditorOutlivesTheHostWindowItWasOpenedIn)
    {
        for (const bool idleFirst : { true, false })
        {
            const auto outcome = WatchedChild::run ([&] { return editorOutlivesItsHostWindow (GetParam(), idleFirst) ? 0 : 2; },
                                                    timeLimit);
            ASSERT_TRUE (outcome.finished) << "did not finish within " << timeLimit.count() << " s";
            EXPECT_EQ (outcome.exitCode, 0) << (idleFirst ? "idle, then close" : "close at once")
                                            << ": 1 is Xlib's default error handler ending the process";
        }
    }

    INSTANTIATE_TEST_SUITE_P (BothLibraries, HostWindowLoss, ::testing::ValuesIn (builtJucePlugins),
                              [] (const auto& info) { return std::string (info.param.name); });
}
