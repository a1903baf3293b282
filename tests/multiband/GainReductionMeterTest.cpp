#include "WidgetTestSupport.h"
#include "widgets/GainReductionMeter.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

using namespace widgettest;

namespace
{
    // One band's published values, left channel first, and its meter laid out as the editor does.
    struct MeterFixture
    {
        MeterFixture()
        {
            meter.setSize (meter.rightBarArea.getRight() + 20, meter.leftBarArea.getBottom() + 28);
        }

        MeterBand& bar (int channel)
        {
            return *dynamic_cast<MeterBand*> (meter.getChildComponent (channel));
        }

        // One paint of a bar: one fall step. Each row of the bar as a letter: 'b' the coloured
        // bar, 'r' the red peak line, 'k' black.
        std::string paintRows (int channel, const juce::String& pictureName = {})
        {
            const auto image = paint (bar (channel));

            if (pictureName.isNotEmpty())
                save (image, pictureName);

            std::string rows;

            for (int y = 0; y < image.getHeight(); ++y)
            {
                const auto pixel = image.getPixelAt (5, y);
                rows += pixel.getRed() < 30 ? 'k' : (pixel.getGreen() < 8 ? 'r' : 'b');
            }

            return rows;
        }

        // Rows of coloured bar at the top, as the shown level is drawn.
        int barRows (int channel)
        {
            const auto rows = paintRows (channel);
            return (int) rows.find_first_not_of ('b');
        }

        std::array<std::atomic<float>, 2> published { 0.0f, 0.0f };
        GainReductionMeter meter { &published[0] };
    };

    std::string rowsOf (int bar, int peak, int black)
    {
        return std::string ((size_t) bar, 'b') + std::string ((size_t) peak, 'r') + std::string ((size_t) black, 'k');
    }
}

TEST (GainReductionMeter, BarsSitBesideEachOtherAndRepaintEvery33Milliseconds)
{
    MeterFixture fixture;
    EXPECT_EQ (fixture.meter.getWidth(), 51);
    EXPECT_EQ (fixture.meter.getHeight(), 248);
    EXPECT_EQ (fixture.bar (0).getBounds(), juce::Rectangle<int> (10, 20, 10, 200));
    EXPECT_EQ (fixture.bar (1).getBounds(), juce::Rectangle<int> (21, 20, 10, 200));

    for (int channel : { 0, 1 })
    {
        EXPECT_TRUE (fixture.bar (channel).isTimerRunning());
        EXPECT_EQ (fixture.bar (channel).getTimerInterval(), 33);
    }
}

TEST (GainReductionMeter, BarGrowsFiveRowsPerDecibelUnderItsPeakLine)
{
    struct Case { float db; std::string rows; const char* picture; };

    const Case cases[] {
        { 0.0f, rowsOf (0, 1, 199), "meter-bar-0dB" },          // only the peak line's lower row
        { 10.0f, rowsOf (49, 2, 149), "meter-bar-10dB" },       // bar rows 0..49, peak on 49 and 50
        { 40.0f, rowsOf (199, 1, 0), "meter-bar-40dB" },        // full; the peak's upper row is the last
        { 1000.0f, rowsOf (199, 1, 0), nullptr },
        { 3.0e38f, rowsOf (199, 1, 0), nullptr },               // far beyond any bar, without overflow
    };

    for (const auto& c : cases)
    {
        MeterFixture fixture;
        fixture.published[0] = c.db;
        EXPECT_EQ (fixture.paintRows (0, c.picture != nullptr ? c.picture : ""), c.rows) << c.db << " dB";
    }
}

TEST (GainReductionMeter, ShownLevelHalvesPerPaintDownToThePublishedValue)
{
    struct Case { const char* what; float after; std::vector<int> barRows; };

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    // Shown levels 4, 2, 1, 0.5, 0.25 dB are 20, 10, 5, 2, 1 rows.
    const Case cases[] {
        { "0 dB", 0.0f, { 20, 10, 5, 2, 1, 0 } },
        { "1 dB", 1.0f, { 20, 10, 5, 5, 5 } },
        { "NaN", nan, { 20, 10, 5, 2, 1, 0 } },
        { "infinity", infinity, { 20, 10, 5, 2, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        MeterFixture fixture;
        fixture.published[0] = 8.0f;
        ASSERT_EQ (fixture.barRows (0), 39) << "8 dB: 40 rows, the last under the peak line";

        fixture.published[0] = c.after;

        for (size_t i = 0; i < c.barRows.size(); ++i)
        {
            const auto rows = fixture.paintRows (0);
            EXPECT_EQ ((int) rows.find_first_not_of ('b'), c.barRows[i]) << c.what << ", paint " << i + 1;
            EXPECT_EQ (rows.substr (39, 2), "rr") << c.what << ": the peak line stays at 8 dB";
        }
    }
}

TEST (GainReductionMeter, ClickClearsThePeakOfThatBarOnly)
{
    MeterFixture fixture;
    fixture.published[0] = 8.0f;
    fixture.published[1] = 8.0f;
    fixture.paintRows (0);
    fixture.paintRows (1);

    fixture.published[0] = 0.0f;
    fixture.published[1] = 0.0f;
    fixture.paintRows (0);
    fixture.paintRows (1);

    auto& left = fixture.bar (0);
    left.mouseDown (mouseEventFor (left, { 5.0f, 100.0f }));

    // Shown level 2 dB now: the left peak jumps to the top of its coloured bar, the right one
    // still marks 8 dB.
    EXPECT_EQ (fixture.paintRows (0, "meter-bar-left-after-click"), rowsOf (9, 2, 189));
    EXPECT_EQ (fixture.paintRows (1, "meter-bar-right-after-click"), rowsOf (10, 0, 29) + "rr" + std::string (159, 'k'));
}

TEST (GainReductionMeter, FiftyNineSegmentLinesCrossTheBar)
{
    MeterFixture fixture;
    fixture.published[0] = 40.0f;
    const auto image = paint (fixture.bar (0));

    // The bar's red channel is full everywhere but where a half-black segment line darkens it.
    int lines = 0;
    bool inLine = false;

    for (int y = 0; y < 199; ++y)
    {
        const bool darkened = image.getPixelAt (5, y).getRed() < 250;
        lines += darkened && ! inLine ? 1 : 0;
        inLine = darkened;
    }

    EXPECT_EQ (lines, 59);

    for (int y : { 0, 1, 2, 198 })
        EXPECT_GE (image.getPixelAt (5, y).getRed(), 250) << "no line in row " << y;
}

TEST (GainReductionMeter, ScaleMarksZeroToMinus36DecibelsOnTheBarsRows)
{
    MeterFixture fixture;
    const auto image = paint (fixture.meter);
    save (image, "meter-scale");

    const juce::Colour grey { 0xff808080 };
    const juce::Colour outline { 0xff303030 };
    const int tickRows[] { 20, 50, 80, 110, 140, 170, 200 };

    for (const auto row : tickRows)
    {
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE (near (image.getPixelAt (x, row), grey, 1)) << "tick at " << x << ", " << row;

        EXPECT_EQ (image.getPixelAt (1, row - 1).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (1, row + 1).getAlpha(), 0);

        // The label right of the bars, centred on the tick's row.
        juce::Rectangle<int> label;

        for (int y = row - 12; y <= row + 12; ++y)
            for (int x = 32; x < 51; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 100)
                    label = label.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : label.getUnion ({ x, y, 1, 1 });

        ASSERT_FALSE (label.isEmpty()) << "label at row " << row;
        EXPECT_NEAR ((label.getY() + label.getBottom()) / 2.0, row, 1.5) << label.toString();
        EXPECT_LE (label.getHeight(), 9) << "8 pixel text";
    }

    // Outlines one pixel around each bar, sharing the column between them.
    for (const auto x : { 9, 20, 31 })
        EXPECT_TRUE (near (image.getPixelAt (x, 120), outline, 0)) << "column " << x;

    EXPECT_TRUE (near (image.getPixelAt (15, 19), outline, 0));
    EXPECT_TRUE (near (image.getPixelAt (15, 220), outline, 0));

    // Nothing outside x 0..51, y 15..221.
    for (int y = 0; y < 248; ++y)
    {
        if (y >= 15 && y <= 221)
            continue;

        for (int x = 0; x < 51; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    }
}
