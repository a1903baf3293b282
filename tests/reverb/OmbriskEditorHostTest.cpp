#include "VstHost.h"
#include "X11SessionEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
constexpr int editorSize = 464;

// The display gets the atoms of a desktop session before the plug-in looks them up, so that any X
// error the test counts is the editor's own.
const auto* const sessionEnvironment = ::testing::AddGlobalTestEnvironment (new X11SessionEnvironment);

int red (std::uint32_t rgb) { return (int) (rgb >> 16) & 0xff; }
int green (std::uint32_t rgb) { return (int) (rgb >> 8) & 0xff; }
int blue (std::uint32_t rgb) { return (int) rgb & 0xff; }

bool nearColour (std::uint32_t rgb, std::uint32_t expected, int tolerance)
{
    return std::abs (red (rgb) - red (expected)) <= tolerance
        && std::abs (green (rgb) - green (expected)) <= tolerance
        && std::abs (blue (rgb) - blue (expected)) <= tolerance;
}

class OmbriskEditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (host.load (OMBRISK_LIBRARY)) << host.error();
        host.prepare (44100.0f, 512);
    }

    vsthost::VstHost host;
};

TEST_F (OmbriskEditorHostTest, EditorRectangleIs464Square)
{
    ERect rect {};
    ASSERT_TRUE (host.editorRect (rect));
    EXPECT_EQ (rect.left, 0);
    EXPECT_EQ (rect.top, 0);
    EXPECT_EQ (rect.right, editorSize);
    EXPECT_EQ (rect.bottom, editorSize);
}

// Known spots of the window: the mix slider's coral track left of its thumb at 0.5, and the grey
// thumb itself.
struct Spot
{
    int x, y;
    std::uint32_t rgb;
};

constexpr Spot mixSliderSpots[] = {
    { 220, 366, 0xff7f50 },
    { 238, 366, 0x808080 },
};

bool showsMixSlider (const vsthost::RgbImage& image)
{
    if (image.width() != editorSize || image.height() != editorSize)
        return false;

    for (const auto& spot : mixSliderSpots)
        if (! nearColour (image.pixel (spot.x, spot.y), spot.rgb, 8))
            return false;

    return true;
}

// Idles the open editor until it has painted itself into the host's window, for up to 3 s.
vsthost::RgbImage waitForEditorPicture (vsthost::VstHost& host)
{
    vsthost::RgbImage shown;

    for (int attempt = 0; attempt < 60 && ! showsMixSlider (shown); ++attempt)
    {
        host.idleEditor (50);
        shown = host.captureEditor();
    }

    return shown;
}

// The editor fills the host's window with the picture and its controls, and goes away cleanly on
// every close: the rectangle stays the same, the picture comes back each time, no X error.
TEST_F (OmbriskEditorHostTest, OpensInTheHostWindowAndClosesCleanlyManyTimes)
{
    const int errorsBefore = vsthost::EditorWindow::xErrorCount();

    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (host.openEditor()) << host.error();

        ERect rect {};
        ASSERT_TRUE (host.editorRect (rect));
        EXPECT_EQ (rect.right - rect.left, editorSize);
        EXPECT_EQ (rect.bottom - rect.top, editorSize);

        const auto shown = waitForEditorPicture (host);
        EXPECT_TRUE (showsMixSlider (shown));

        if (round == 0)
            EXPECT_TRUE (host.saveEditorPng (std::string (OMBRISK_EDITOR_PICTURES_DIR) + "/ombrisk-editor-in-host.png"));

        host.closeEditor();
        EXPECT_FALSE (host.editorOpen());
    }

    EXPECT_EQ (vsthost::EditorWindow::xErrorCount(), errorsBefore);
}
} // namespace
