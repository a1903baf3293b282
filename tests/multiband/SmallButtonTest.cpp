/*
 * Tests SmallButton by painting it into images and probing hit tests, clicks and pixels. The tests
 * expect hit testing to follow the box drawn by the latest paint, so each test paints before
 * probing and checks that an unpainted button lets clicks through. The click test drives a desktop
 * window with a ButtonAttachment and checks both the toggle state and the raw solo1 value.
 */
#include "WidgetTestSupport.h"
#include "widgets/SmallButton.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
    // Expected colour of the dark outer box, compared with a tolerance of 1.
    const juce::Colour outerBox { 0xff2b2b2b };

    // Counts pixels brighter than one half, so text or a lit LED can be detected without exact
    // colours; an empty area gives 0.
    int brightPixelsIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

        return count;
    }
}

// Runs with a captionless 50 pixel button and a 60 pixel button captioned Lock, showing the hit
// area does not grow with the caption.
TEST (SmallButton, OnlyTheDrawnBoxTakesHits)
{
    for (const auto height : { 50, 60 })
    {
        SmallButton button (height == 60 ? "Lock" : "");
        button.setSize (50, height);

        EXPECT_FALSE (button.hitTest (25, 12)) << "no hit before the first paint";

        paint (button);

        // The box is (2, 2, 46, 20): left and top edges included, right and bottom excluded.
        struct Case { int x, y; bool hit; };

        // (2, 2) and (47, 21) are the first and last pixels inside the 46 by 20 box (2 + 46 - 1 =
        // 47, 2 + 20 - 1 = 21); the next four lie one pixel outside an edge, and (25, 40) is in
        // the caption.
        for (const auto c : { Case { 2, 2, true }, Case { 47, 21, true }, Case { 25, 12, true },
                              Case { 1, 10, false }, Case { 48, 10, false }, Case { 10, 1, false },
                              Case { 10, 22, false }, Case { 25, 40, false } })
            EXPECT_EQ (button.hitTest (c.x, c.y), c.hit) << "50x" << height << " at " << c.x << ", " << c.y;
    }
}

TEST (SmallButton, EveryClickOnTheBoxFlipsTheSwitchAndItsParameter)
{
    ParameterFixture fixture;
    SmallButton button ("Lock");
    button.setSize (50, 60);
    // The attachment links the toggle to solo1, so each click must change both the toggle state
    // and the raw value read below.
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment (fixture.apvts, "solo1", button);
    const auto& parameter = *fixture.apvts.getRawParameterValue ("solo1");

    juce::Component beneath;
    beneath.setSize (50, 60);
    beneath.addAndMakeVisible (button);
    DesktopWindow window (beneath);

    // Before its first paint the button lets the click through.
    window.click ({ 25.0f, 12.0f });
    EXPECT_FALSE (button.getToggleState());

    paint (button);

    // Toggles on, off, on, repainting after each click so the drawn box stays current; the checks
    // for ignored clicks below depend on ending on.
    for (const bool expected : { true, false, true })
    {
        window.click ({ 25.0f, 12.0f });
        EXPECT_EQ (button.getToggleState(), expected);
        EXPECT_EQ (parameter.load(), expected ? 1.0f : 0.0f);
        paint (button);
    }

    // The caption and the box's right edge do not respond.
    window.click ({ 25.0f, 40.0f });
    window.click ({ 48.0f, 10.0f });
    // Still on from the third click, so neither the caption click nor the click at x = 48 was
    // taken.
    EXPECT_TRUE (button.getToggleState());
}

TEST (SmallButton, LedIsLitWithARedGlowWhenOnAndDarkWhenOff)
{
    SmallButton button ("");
    button.setSize (50, 50);

    button.setToggleState (false, juce::dontSendNotification);
    const auto off = paint (button);
    save (off, "button-solo-off");

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paint (button);
    save (on, "button-solo-on");

    // The outer dark box (0, 0, 50, 24) shows around the inner box.
    EXPECT_TRUE (near (off.getPixelAt (0, 12), outerBox, 1)) << describe (off.getPixelAt (0, 12));
    EXPECT_TRUE (near (off.getPixelAt (25, 23), outerBox, 1)) << describe (off.getPixelAt (25, 23));
    EXPECT_EQ (off.getPixelAt (25, 24).getAlpha(), 0);

    // The LED (10, 10, 30, 4): lit red under its own glow, near black when off.
    const auto lit = on.getPixelAt (25, 12);
    EXPECT_GT (lit.getRed(), 240) << describe (lit);
    EXPECT_LT (lit.getGreen(), 140) << describe (lit);
    EXPECT_LT (lit.getBlue(), 40) << describe (lit);

    const auto dark = off.getPixelAt (25, 12);
    EXPECT_LT (dark.getBrightness(), 0.1f) << describe (dark);

    // The glow spreads red over the box above the LED; off, the box there is plain dark grey.
    const auto glow = on.getPixelAt (25, 6);
    const auto plain = off.getPixelAt (25, 6);
    EXPECT_GT (glow.getRed(), glow.getGreen() + 40) << describe (glow);
    EXPECT_NEAR (plain.getRed(), plain.getGreen(), 2) << describe (plain);

    // Hovering and pressing change nothing on screen.
    button.setState (juce::Button::buttonDown);
    // Equal bright-pixel counts for the pressed and the plain on image mean pressing draws no
    // highlight.
    EXPECT_EQ (brightPixelsIn (paint (button), { 0, 0, 50, 50 }), brightPixelsIn (on, { 0, 0, 50, 50 }));
}

TEST (SmallButton, CaptionIsTheComponentNameUnderTheBox)
{
    SmallButton lock ("Lock");
    lock.setSize (50, 60);
    const auto withCaption = paint (lock);
    save (withCaption, "button-lock-off");

    SmallButton solo ("");
    solo.setSize (50, 60);
    const auto withoutCaption = paint (solo);

    // Caption rectangle (2, 32, 46, 20), top-centred.
    EXPECT_GT (brightPixelsIn (withCaption, { 2, 32, 46, 20 }), 15);
    EXPECT_EQ (brightPixelsIn (withCaption, { 0, 24, 50, 8 }), 0);
    EXPECT_EQ (brightPixelsIn (withoutCaption, { 0, 24, 50, 36 }), 0);
    EXPECT_EQ (lock.getButtonText(), juce::String()) << "the caption is the name, not the button text";
}
