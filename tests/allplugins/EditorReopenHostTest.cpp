// A host that sends effEditOpen a second time without effEditClose in between, into the same parent
// window or into a new one, on every built library: one close then leaves no editor window in
// either parent, effClose leaves no descriptor behind, and a fresh instance's editor draws as usual.

#include <gtest/gtest.h>

#include "BuiltPlugins.h"
#include "OpenFiles.h"
#include "VstHost.h"
#include "X11TestSupport.h"

#include <chrono>
#include <string>
#include <tuple>

namespace
{
    // Long enough for an editor in a sanitizer build on a loaded machine to finish painting.
    constexpr std::chrono::seconds settleTimeout{30};

    bool loadInstance(vsthost::VstHost& host, const BuiltPlugin& plugin)
    {
        if (!host.load(plugin.path))
            return false;
        host.dispatch(effOpen);
        host.prepare(44100.0f, 512);
        return true;
    }

    // The editor of a new instance in the usual way: open, idle until it has settled, close. Empty
    // when it does not open or never settles.
    vsthost::RgbImage pictureOfFreshEditor(const BuiltPlugin& plugin)
    {
        vsthost::VstHost host;
        if (!loadInstance(host, plugin) || !host.openEditor())
            return {};
        const vsthost::RgbImage picture = host.captureSettledEditor(settleTimeout);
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
        ASSERT_FALSE(reference.empty()) << "a fresh instance's editor did not open or settle within "
                                        << settleTimeout.count() << " s";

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

        const vsthost::RgbImage again = pictureOfFreshEditor(plugin);
        ASSERT_FALSE(again.empty()) << "the next fresh instance's editor did not open or settle within "
                                    << settleTimeout.count() << " s";
        EXPECT_TRUE(again == reference) << "a fresh instance's editor does not draw as usual";
    }

    INSTANTIATE_TEST_SUITE_P(, EditorOpenedTwice,
                             ::testing::Combine(::testing::ValuesIn(builtPlugins), ::testing::Bool()),
                             [](const auto& info) {
                                 return std::string(std::get<0>(info.param).name)
                                        + (std::get<1>(info.param) ? "_TwoParents" : "_SameParent");
                             });
}
