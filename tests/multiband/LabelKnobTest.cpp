/*
 * Checks the frequency readout that LabelKnob shows. It keeps a juce::Label as its first child,
 * and the label starts empty. setFrequency writes whole hertz below 1 kHz and kilohertz with one
 * decimal from 1 kHz up. Once painted, the readout is a black rounded pill with white text centred
 * inside the label's text area. The paint and save helpers from WidgetTestSupport render the
 * component to an image and store it, so the pixels can be checked.
 */
#include "WidgetTestSupport.h"
#include "widgets/LabelKnob.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
    juce::Label& labelOf (LabelKnob& readOut)
    {
        // The label is taken to be child 0. EXPECT_NE records a failure when that child is not a
        // juce::Label.
        auto* label = dynamic_cast<juce::Label*> (readOut.getChildComponent (0));
        EXPECT_NE (label, nullptr);
        return *label;
    }
}

TEST (LabelKnob, ShowsHertzBelowOneKilohertzAndKilohertzFromThere)
{
    struct Case { double hz; const char* text; };

    // The cases sit on both sides of the 1000 Hz switch: 999 stays "999 Hz" and 1000 becomes "1.0
    // kHz". 2460 Hz shows as "2.5 kHz", so the kilohertz value is rounded to one decimal.
    const Case cases[] { { 20.0, "20 Hz" }, { 999.0, "999 Hz" }, { 1000.0, "1.0 kHz" }, { 2460.0, "2.5 kHz" },
                         { 10000.0, "10.0 kHz" }, { 15000.0, "15.0 kHz" } };

    LabelKnob readOut;
    EXPECT_EQ (labelOf (readOut).getText(), juce::String()) << "empty until the first frequency";

    for (const auto& c : cases)
    {
        readOut.setFrequency (c.hz);
        EXPECT_EQ (labelOf (readOut).getText(), juce::String (c.text)) << c.hz;
    }
}

TEST (LabelKnob, DrawsABlackPillWithWhiteTextOverItsWholeArea)
{
    LabelKnob readOut;
    readOut.setSize (70, 22);
    readOut.setFrequency (1000.0);

    // The label fills the whole component, so the pill and the text area are measured against the
    // same 70 by 22 bounds.
    EXPECT_EQ (labelOf (readOut).getBounds(), juce::Rectangle<int> (0, 0, 70, 22));

    const auto image = paint (readOut);
    save (image, "readout-1kHz");

    // Rounded corners (size 10) stay clear; the edges' middles are black.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (69, 21).getAlpha(), 0);

    for (const auto& p : { juce::Point<int> (35, 0), juce::Point<int> (35, 21), juce::Point<int> (0, 11), juce::Point<int> (69, 11) })
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), juce::Colours::black, 3)) << p.toString() << " " << describe (image.getPixelAt (p.x, p.y));

    // White text, centred in the label's text area (5, 1, 60, 20).
    juce::Rectangle<int> textPixels;

    // Builds the bounding box of every pixel brighter than 0.5. The first hit starts the box and
    // each later hit is joined to it by union.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 70; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                textPixels = textPixels.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                  : textPixels.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (textPixels.isEmpty());
    // The white pixels must lie within the text area and be centred within 2 px of the pill's
    // middle, (35, 11).
    EXPECT_TRUE (juce::Rectangle<int> (5, 1, 60, 20).contains (textPixels)) << textPixels.toString();
    EXPECT_NEAR (textPixels.getCentreX(), 35, 2);
    EXPECT_NEAR (textPixels.getCentreY(), 11, 2);
}
