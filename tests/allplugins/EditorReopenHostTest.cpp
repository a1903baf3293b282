// A host that sends effEditOpen a second time without effEditClose in between, into the same parent
// window or into a new one, on every built library: one close then leaves no editor window in
// either parent, effClose leaves no descriptor behind, and a fresh instance's editor draws as usual.

#include <gtest/gtest.h>

#include "BuiltPlugins.h"
#include "OpenFiles.h"
#include "VstHost.h"
#include "X11TestSupport.h"

#include <string>
#include <tuple>

namespace
{
    // A window not yet painted shows one colour.
    bool painted(const vsthost::RgbImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
        return false;
    }

    bool loadInstance(vsthost::VstHost& host, const BuiltPlugin& plugin)
    {
        if (!host.load(plugin.path))
            return false;
        host.dispatch(effOpen);
        host.prepare(44100.0f, 512);
        return true;
    }

    // The open editor's picture once it has painted and stays the same between two idle steps.
    vsthost::RgbImage settledPicture(vsthost::VstHost& host)
    {
        host.idleEditor(200);
        vsthost::RgbImage shown = host.captureEditor();
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            host.idleEditor(100);
            const vsthost::RgbImage next = host.captureEditor();
            if (painted(next) && next == shown)
                break;
            shown = next;
        }
        return shown;
    }

    // The editor of a new instance in the usual way: open, idle, close.
    vsthost::RgbImage pictureOfFreshEditor(const BuiltPlugin& plugin)
    {
        vsthost::VstHost host;
        if (!loadInstance(host, plugin) || !host.openEditor())
            return {};
        const vsthost::RgbImage picture = settledPicture(host);
        host.closeEditor();
        host.close();
        return picture;
    }

    struct EditorOpenedTwice : ::testing::TestWithParam<std::tuple<BuiltPlugin, bool>>
    {
    };

    TEST_P(EditorOpenedTwice, OneCloseLeavesNothingBehind)
    {
        const BuiltPlugin& plugin = std::get<0>(GetParam());
        const bool intoNewParent = std::get<1>(GetParam());

        const vsthost::RgbImage reference = pictureOfFreshEditor(plugin);
        ASSERT_TRUE(painted(reference));

        // Counted before the library is loaded. Lumaverd opens nothing before its editor does; a JUCE
        // library opens its display connection and message queue with its first instance and closes
        // them when its last instance goes at effClose. So for all three, the count before loading is
        // what must come back after effClose.
        const std::size_t filesBeforeLoad = vsthost::openFileCount();

        vsthost::VstHost host;
        ASSERT_TRUE(loadInstance(host, plugin)) << host.error();
        ASSERT_TRUE(host.openEditor()) << host.error();
        host.idleEditor(100);

        vsthost::EditorWindow newParent;
        vsthost::EditorWindow& secondParent = intoNewParent ? newParent : host.editorWindow();
        if (intoNewParent)
        {
            std::string problem;
            ASSERT_TRUE(newParent.create(host.editorWindow().width(), host.editorWindow().height(), problem))
                << problem;
        }
        ASSERT_NE(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<VstIntPtr>(secondParent.id()))),
                  0);
        host.idleEditor(100);
        newParent.pump();
        EXPECT_EQ(childWindows(secondParent.display(), secondParent.id()).size(), 1u);
        if (intoNewParent)
            EXPECT_TRUE(childWindows(host.editorWindow().display(), host.editorWindow().id()).empty())
                << "the first editor stays in its parent";

        host.dispatch(effEditClose);
        newParent.pump();
        EXPECT_TRUE(childWindows(host.editorWindow().display(), host.editorWindow().id()).empty())
            << "a window left in the first parent";
        if (intoNewParent)
            EXPECT_TRUE(childWindows(newParent.display(), newParent.id()).empty())
                << "a window left in the second parent";

        host.closeEditor();
        newParent.destroy();
        EXPECT_EQ(host.close(), 1);
        EXPECT_LE(vsthost::openFileCount(), filesBeforeLoad) << "something the editors opened stays open";

        EXPECT_TRUE(pictureOfFreshEditor(plugin) == reference)
            << "a fresh instance's editor does not draw as usual";
    }

    INSTANTIATE_TEST_SUITE_P(, EditorOpenedTwice,
                             ::testing::Combine(::testing::ValuesIn(builtPlugins), ::testing::Bool()),
                             [](const auto& info) {
                                 return std::string(std::get<0>(info.param).name)
                                        + (std::get<1>(info.param) ? "_TwoParents" : "_SameParent");
                             });
}
