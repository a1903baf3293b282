/*
 * Tests SmallKnob at the editor's three knob sizes by painting it into images and checking value
 * texts, hit tests, pointer angles, ring colours, the drag bubble and the double-click reset. The
 * tests expect hit testing to follow the circle drawn by the latest paint. Before any paint the
 * knob takes no hits; the first paint lays it out beside the slider's default text box, and the
 * next paint draws it at full size. Most tests therefore call paint with 2 before probing. The
 * reset test attaches the knob to threshold1 and records value changes, drag callbacks and
 * parameter gestures.
 */
#include "WidgetTestSupport.h"
#include "widgets/SmallKnob.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace widgettest;

namespace
{
    // Expected pointer colour: a pixel counts as pointer within tolerance 8 and as clearly not
    // pointer when it is not within 60.
    const juce::Colour pointerWhite { 0xfffefefe };
    constexpr float pi = juce::MathConstants<float>::pi;

    // Turns an angle, measured clockwise from twelve o'clock, into the pixel holding that point; y
    // subtracts the cosine because screen y grows downwards. For centre (31, 25.5), angle 1.2 pi
    // and distance 17.5: x = floor(31 - 10.29) = 20 and y = floor(25.5 + 14.16) = 39.
    juce::Point<int> pointAt (juce::Point<float> centre, float angle, float distance)
    {
        return { (int) std::floor (centre.x + distance * std::sin (angle)),
                 (int) std::floor (centre.y - distance * std::cos (angle)) };
    }

    // The knob's bounds and its expected circle: centre x is half the width, and centre y equals
    // the radius, so the circle touches the top edge.
    struct KnobSize
    {
        int width, height;
        float centreX, centreY, radius;
    };

    // The editor's three knob sizes: threshold, the small per-band knobs, crossover.
    const KnobSize editorSizes[] { { 62, 75, 31.0f, 25.5f, 25.5f },
                                   { 50, 70, 25.0f, 21.0f, 21.0f },
                                   { 62, 80, 31.0f, 26.0f, 26.0f } };
}

// Dual-unit cases: dB values for Threshold and Gain and ms values for Attack keep one decimal,
// while Release and Cross print whole numbers. Ratio prints as 1:n with no unit. Any other name,
// including lowercase gain, gives the bare number with one decimal.
TEST (SmallKnob, ValueTextsFollowTheName)
{
    struct Case { const char* name; const char* unit; double value; const char* text; };

    const Case cases[] {
        { "Threshold", "dB", -24.0, "-24.0 dB" },
        { "Gain", "dB", -10.0, "-10.0 dB" },
        { "Gain", "dB", 12.0, "12.0 dB" },
        { "Attack", "ms", 3.5, "3.5 ms" },
        { "Attack", "ms", 0.5, "0.5 ms" },
        { "Release", "ms", 1100.0, "1100 ms" },
        { "Release", "ms", 150.0, "150 ms" },
        { "Ratio", "", 16.0, "1:16" },
        { "Ratio", "", 4.0, "1:4" },
        { "Cross", "Hz", 100.0, "100 Hz" },
        { "Cross", "Hz", 15000.0, "15000 Hz" },
        { "gain", "dB", -10.0, "-10.0" },   // names compare case-sensitively
        { "Mix", "%", 7.0, "7.0" },
    };

    for (const auto& c : cases)
    {
        SmallKnob knob (c.name, c.unit);
        EXPECT_EQ (knob.getTextFromValue (c.value), juce::String (c.text)) << c.name << " at " << c.value;
    }
}

TEST (SmallKnob, HitsOnlyInsideTheDrawnCircle)
{
    for (const auto& size : editorSizes)
    {
        SmallKnob knob ("Threshold", "dB");
        knob.setBounds (0, 0, size.width, size.height);

        EXPECT_FALSE (knob.hitTest ((int) size.centreX, (int) size.centreY)) << "no hit before the first paint";

        paint (knob, 2);

        const auto cx = size.centreX, cy = size.centreY, r = size.radius;
        // The circle's top row; for 62 by 75, (int) (25.5 - 25.5) = 0, so (31, 0) lies exactly
        // 25.5 from the centre and misses, while (31, 1) lies 24.5 from it and hits.
        const auto top = (int) (cy - r);

        // Straight above the centre: exactly on the radius misses, one pixel inside hits.
        EXPECT_FALSE (knob.hitTest ((int) cx, top)) << size.width << "x" << size.height;
        EXPECT_TRUE (knob.hitTest ((int) cx, top + 1)) << size.width << "x" << size.height;

        // Sideways, every integer point is hit exactly when it lies strictly inside the circle.
        for (int x = 0; x < size.width; ++x)
        {
            // The row at (int) cy sits 0.5 above the centre; at 62 by 75, x = 6 gives hypot(25,
            // 0.5) = 25.005 < 25.5, a hit, and x = 5 gives about 26.005, a miss.
            const auto y = (int) cy;
            const bool inside = std::hypot ((float) x - cx, (float) y - cy) < r;
            EXPECT_EQ (knob.hitTest (x, y), inside) << size.width << "x" << size.height << " at x " << x;
        }
    }
}

// getComponentAt consults the knob's hitTest, so the answer shows whether the knob claims a point
// or passes it to the parent.
TEST (SmallKnob, MouseGoesToTheComponentBeneathUntilTheFirstPaint)
{
    juce::Component parent;
    parent.setSize (100, 100);
    parent.setVisible (true);

    SmallKnob knob ("Attack", "ms");
    parent.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 50, 70);

    // (35, 31) is (25, 21) in knob coordinates, the centre of the 50 by 70 knob, yet it goes to
    // the parent before any paint.
    EXPECT_EQ (parent.getComponentAt (35, 31), &parent);

    paint (knob, 2);
    EXPECT_EQ (parent.getComponentAt (35, 31), &knob);
    EXPECT_EQ (parent.getComponentAt (35, 10), &parent) << "the square's corner lies outside the circle";
}

TEST (SmallKnob, FirstPaintDrawsBesideTheDefaultTextBoxThenFullSize)
{
    SmallKnob knob ("Threshold", "dB");
    knob.setBounds (0, 0, 62, 75);

    // Before the first paint the framework's text box takes the left 32 pixels, leaving a
    // 30 pixel wide slider area: a knob of diameter 25 centred at (47, 12.5).
    paint (knob, 1);
    EXPECT_TRUE (knob.hitTest (47, 12));
    // (31, 25) is the full-size centre but lies outside the small first-paint circle, whose
    // leftmost point is 47 - 12.5 = 34.5.
    EXPECT_FALSE (knob.hitTest (31, 25));

    paint (knob, 1);
    EXPECT_TRUE (knob.hitTest (31, 25));
    EXPECT_EQ (knob.getNumChildComponents(), 0) << "the text box is gone";
}

// The window is 140 by 100 and the knob sits at (40, 10, 62, 75), so drawing that spills past the
// knob's bounds can land on the window and show up in its repaint requests.
TEST (SmallKnob, WindowRedrawsWhatTheFirstPaintDrewAroundTheKnob)
{
    // Stands in for the window's image: records where the window is asked to repaint.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return false; }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            // Requested areas accumulate as a union, so every repaint since the last reset is
            // kept.
            requested = requested.getUnion (area);
            return false;
        }
        void releaseResources() override {}

        juce::Rectangle<int> requested;
    };

    juce::Component window;
    auto* recorder = new RepaintRecorder();
    // The window takes ownership of the recorder, so it is not deleted here.
    window.setCachedComponentImage (recorder);
    window.setBounds (0, 0, 140, 100);
    window.setVisible (true);

    SmallKnob knob ("Threshold", "dB");
    window.addAndMakeVisible (knob);
    knob.setBounds (40, 10, 62, 75);

    // The first paint draws a smaller knob beside the text box, straight onto the window: its
    // caption starts left of the knob and its shadow reaches past its right edge.
    recorder->requested = {};
    paint (knob);
    ASSERT_NE (knob.getCachedComponentImage(), nullptr);

    // Points 5 pixels outside the left and right edges must have been requested, showing the first
    // paint reaches beyond the knob.
    EXPECT_TRUE (recorder->requested.contains (juce::Point<int> (knob.getX() - 5, knob.getY() + 40))) << recorder->requested.toString();
    EXPECT_TRUE (recorder->requested.contains (juce::Point<int> (knob.getRight() + 5, knob.getY() + 12))) << recorder->requested.toString();

    // From then on the knob draws into its own image, which keeps all of its drawing within its
    // bounds, and so do its repaints.
    recorder->requested = {};
    // Moving to the maximum changes what the knob shows, so a repaint must be requested and must
    // stay within the knob.
    knob.setValue (knob.getMaximum());
    paint (knob);
    EXPECT_FALSE (recorder->requested.isEmpty());
    EXPECT_TRUE (knob.getBounds().contains (recorder->requested)) << recorder->requested.toString();
}

// With range 1 to 1100 the pointer sits at 1.2 pi (seven o'clock) at the minimum and 2.8 pi (five
// o'clock) at the maximum, measured clockwise from twelve, sampled 8 pixels inside the radius.
TEST (SmallKnob, PointerTurnsFromSevenToFiveOClock)
{
    for (const auto& size : editorSizes)
    {
        SmallKnob knob ("Release", "ms");
        knob.setRange (1.0, 1100.0, 1.0);
        knob.setBounds (0, 0, size.width, size.height);

        const juce::Point<float> centre { size.centreX, size.centreY };
        const auto pointerDistance = size.radius - 8.0f;
        const auto startAngle = 1.2f * pi;
        const auto endAngle = 2.8f * pi;

        knob.setValue (1.0);
        auto lowest = paint (knob, 2);

        knob.setValue (1100.0);
        auto highest = paint (knob, 2);

        const auto startPoint = pointAt (centre, startAngle, pointerDistance);
        const auto endPoint = pointAt (centre, endAngle, pointerDistance);

        EXPECT_TRUE (near (lowest.getPixelAt (startPoint.x, startPoint.y), pointerWhite, 8))
            << describe (lowest.getPixelAt (startPoint.x, startPoint.y));
        // The far end must clearly not be pointer-coloured, so the pointer is drawn only at the
        // value's angle.
        EXPECT_FALSE (near (lowest.getPixelAt (endPoint.x, endPoint.y), pointerWhite, 60));
        EXPECT_TRUE (near (highest.getPixelAt (endPoint.x, endPoint.y), pointerWhite, 8))
            << describe (highest.getPixelAt (endPoint.x, endPoint.y));
        EXPECT_FALSE (near (highest.getPixelAt (startPoint.x, startPoint.y), pointerWhite, 60));

        // Only the images of the threshold-sized knob are saved.
        if (size.width == 62 && size.height == 75)
        {
            save (lowest, "knob-release-lowest");
            save (highest, "knob-release-highest");
        }
    }
}

TEST (SmallKnob, OnlyTheGainKnobHasARedRing)
{
    struct Case { const char* name; bool red; };

    for (const auto c : { Case { "Gain", true }, Case { "Threshold", false }, Case { "Ratio", false }, Case { "Cross", false } })
    {
        SmallKnob knob (c.name, "");
        knob.setBounds (0, 0, 50, 70);
        // At the minimum the pointer sits near seven o'clock, clear of both sampled points.
        knob.setValue (knob.getMinimum());
        const auto image = paint (knob, 2);
        save (image, juce::String ("knob-ring-") + c.name);

        // The rim at the top of the inner circle (y = 4) and the inner fill beside the centre,
        // where its gradient passes its middle colour; both clear of the pointer at its lowest
        // value.
        const auto rim = image.getPixelAt (25, 4);
        // (33, 20) is 8 pixels right of and 1 above the 50 by 70 knob's centre (25, 21).
        const auto fill = image.getPixelAt (33, 20);

        // Red means the rim's red exceeds its green by more than 60; grey means red and green are
        // within 3 of each other.
        if (c.red)
        {
            EXPECT_GT (rim.getRed(), rim.getGreen() + 60) << describe (rim);
            EXPECT_TRUE (near (fill, juce::Colour (0xff572522), 6)) << describe (fill);
        }
        else
        {
            EXPECT_NEAR (rim.getRed(), rim.getGreen(), 3) << c.name << " " << describe (rim);
            EXPECT_TRUE (near (fill, juce::Colour (0xff202020), 6)) << c.name << " " << describe (fill);
        }
    }
}

TEST (SmallKnob, NameCaptionSitsUnderTheKnob)
{
    SmallKnob knob ("Attack", "ms");
    knob.setBounds (0, 0, 50, 70);
    const auto image = paint (knob, 2);

    // Diameter 42: the caption's rectangle is (-15.54, 52, 84, 12), its text top-centred.
    int captionPixels = 0;

    // Rows 52 to 63 hold the 12 pixel caption rectangle; more than 20 bright pixels there show the
    // name was drawn, and a dim row 65 shows nothing is drawn below it.
    for (int y = 52; y < 64; ++y)
        for (int x = 0; x < 50; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                ++captionPixels;

    EXPECT_GT (captionPixels, 20);

    for (int x = 0; x < 50; ++x)
        EXPECT_LT (image.getPixelAt (x, 65).getBrightness(), 0.6f) << "below the caption at x " << x;
}

// Presses at the centre (31, 26) of the 62 by 80 knob through a desktop window and reads the
// slider's popup display; the Cross knob must show none. Each case releases at the same point to
// end its drag.
TEST (SmallKnob, ValueBubbleShowsWhileDraggingExceptOnCrossoverKnobs)
{
    for (const auto* name : { "Threshold", "Cross" })
    {
        SmallKnob knob (name, "dB");
        knob.setRange (-40.0, 0.0, 0.1);
        knob.setValue (-24.0);
        knob.setBounds (0, 0, 62, 80);
        paint (knob, 2);

        DesktopWindow window (knob);
        window.press ({ 31.0f, 26.0f });

        auto* bubble = knob.getCurrentPopupDisplay();

        if (juce::String (name) == "Cross")
        {
            EXPECT_EQ (bubble, nullptr);
        }
        else
        {
            ASSERT_NE (bubble, nullptr);
            const auto picture = bubble->createComponentSnapshot (bubble->getLocalBounds());
            save (picture, "knob-value-bubble");

            // A black rounded body with white text, no arrow.
            const auto body = picture.getPixelAt (picture.getWidth() / 5, picture.getHeight() / 2);
            // Sampled a fifth of the way across, clear of the text, the body must be exactly
            // black.
            EXPECT_TRUE (near (body, juce::Colours::black, 0)) << describe (body);

            int white = 0;

            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    white += picture.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;

            // More than 10 pixels brighter than 0.9 show the white value text was drawn.
            EXPECT_GT (white, 10);
        }

        window.release ({ 31.0f, 26.0f });
    }
}

// Moves the knob off the default to -10, then expects one double click to reset threshold1 to -24
// with one value change, no drag callbacks and no gesture.
TEST (SmallKnob, DoubleClickResetsInOneSynchronousPlainChange)
{
    ParameterFixture fixture;
    auto* parameter = fixture.apvts.getParameter ("threshold1");

    SmallKnob knob ("Threshold", "dB");
    knob.bandIndex = 0;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (fixture.apvts, "threshold1", knob);
    knob.setValue (-10.0, juce::sendNotificationSync);

    struct Change { double value; bool resetByDoubleClick; };
    std::vector<Change> changes;
    int dragStarts = 0, dragEnds = 0, gestures = 0;

    // Reads resetByDoubleClick while the change is delivered; the later check shows the flag is
    // clear again once mouseDoubleClick returns.
    knob.onValueChange = [&] { changes.push_back ({ knob.getValue(), knob.resetByDoubleClick }); };
    knob.onDragStart = [&] { ++dragStarts; };
    knob.onDragEnd = [&] { ++dragEnds; };

    // Counts gesture begin and end notifications; a reset wrapped in a gesture would add 2.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        explicit GestureCounter (int& n) : count (n) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool) override { ++count; }
        int& count;
    } gestureCounter { gestures };
    parameter->addListener (&gestureCounter);

    // Called directly with no event loop running, so any change recorded afterwards was delivered
    // synchronously.
    knob.mouseDoubleClick (mouseEventFor (knob, { 30.0f, 25.0f }, 2));

    ASSERT_EQ (changes.size(), 1u) << "the change is delivered before mouseDoubleClick returns";
    EXPECT_DOUBLE_EQ (changes[0].value, -24.0) << "the parameter's default";
    EXPECT_TRUE (changes[0].resetByDoubleClick);
    EXPECT_FALSE (knob.resetByDoubleClick);
    EXPECT_NEAR (fixture.apvts.getRawParameterValue ("threshold1")->load(), -24.0f, 1.0e-4f);
    EXPECT_EQ (dragStarts, 0);
    EXPECT_EQ (dragEnds, 0);
    EXPECT_EQ (gestures, 0) << "one plain value change, no gesture";

    // Already at the default: nothing changes and the flag stays clear.
    knob.mouseDoubleClick (mouseEventFor (knob, { 30.0f, 25.0f }, 2));
    EXPECT_EQ (changes.size(), 1u);
    EXPECT_FALSE (knob.resetByDoubleClick);

    // Removed before gestureCounter leaves scope so the parameter keeps no pointer to it.
    parameter->removeListener (&gestureCounter);
}
