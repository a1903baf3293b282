#include "WidgetTestSupport.h"
#include "widgets/BgImage.h"
#include "widgets/Logo.h"
#include "widgets/MultiLabel.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
    // Alpha of the bracket or text at a pixel; a one-pixel line on a whole coordinate covers two
    // pixel rows or columns by half each.
    int alphaAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha();
    }

    float defaultTextWidth (const juce::String& text)
    {
        return juce::Font().getStringWidthFloat (text);
    }
}

TEST (BgImage, FillsItsWholeAreaDarkGrey)
{
    BgImage background;
    background.setSize (40, 30);
    const auto image = paint (background);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colour (0xff555555)) << x << ", " << y;
}

TEST (MultiLabel, BracketRunsFromTheTextBoxOutAndDownToTheBottomCorners)
{
    for (const auto* caption : { "Band 1", "" })
    {
        MultiLabel label (caption);
        label.setSize (160, 15);
        const auto image = paint (label);
        save (image, juce::String ("caption-") + (juce::String (caption).isEmpty() ? "empty" : "band"));

        const auto boxHalf = (defaultTextWidth (caption) + 10.0f) / 2.0f;
        const auto boxLeft = 80.0f - boxHalf;
        const auto boxRight = 80.0f + boxHalf;

        // Vertical lines at x = 2 and x = 158 from the bottom up to y = 8: the light grey covers
        // half of each neighbouring column.
        for (int y = 9; y < 15; ++y)
        {
            EXPECT_NEAR (alphaAt (image, 1, y) + alphaAt (image, 2, y), 255, 4) << caption << " row " << y;
            EXPECT_NEAR (alphaAt (image, 157, y) + alphaAt (image, 158, y), 255, 4) << caption << " row " << y;
            EXPECT_EQ (alphaAt (image, 0, y), 0);
            EXPECT_EQ (alphaAt (image, 3, y), 0);
            EXPECT_EQ (alphaAt (image, 156, y), 0);
        }

        EXPECT_EQ (alphaAt (image, 2, 5), 0) << "nothing above the bracket's corner";
        EXPECT_TRUE (near (image.getPixelAt (2, 12).withAlpha ((juce::uint8) 255), juce::Colour (0xffd3d3d3), 2));

        // Horizontal lines at y = 8 from the sides to the text box, which is 5 pixels wider than
        // the text on each side; the box itself holds no line.
        for (int x = 4; x < (int) boxLeft - 1; ++x)
            EXPECT_NEAR (alphaAt (image, x, 7) + alphaAt (image, x, 8), 255, 4) << caption << " column " << x;

        for (int x = (int) boxRight + 1; x < 156; ++x)
            EXPECT_NEAR (alphaAt (image, x, 7) + alphaAt (image, x, 8), 255, 4) << caption << " column " << x;

        for (int x = (int) boxLeft + 2; x < (int) boxLeft + 5; ++x)
            EXPECT_EQ (alphaAt (image, x, 7) + alphaAt (image, x, 8), 0) << caption << " column " << x;

        for (int x = (int) boxRight - 3; x < (int) boxRight - 1; ++x)
            EXPECT_EQ (alphaAt (image, x, 7) + alphaAt (image, x, 8), 0) << caption << " column " << x;
    }
}

TEST (MultiLabel, SoloCaptionKeepsItsBoxAtTheTopAndShortBracketEnds)
{
    MultiLabel label ("Solo");
    label.setSize (512, 13);
    const auto image = paint (label);
    save (image, "caption-solo");

    // The 16 pixel text box is centred on y = 8 whatever the height, so its lower part is cut
    // off; the vertical lines run 5 pixels from y = 8 down to the bottom edge.
    for (int y = 9; y < 13; ++y)
        EXPECT_NEAR (alphaAt (image, 1, y) + alphaAt (image, 2, y), 255, 4) << "row " << y;

    for (int y = 0; y < 7; ++y)
        EXPECT_EQ (alphaAt (image, 1, y) + alphaAt (image, 2, y), 0) << "row " << y;

    int textPixels = 0;
    const auto halfBox = (int) (defaultTextWidth ("Solo") / 2.0f);

    for (int y = 0; y < 13; ++y)
        for (int x = 256 - halfBox; x < 256 + halfBox; ++x)
            textPixels += alphaAt (image, x, y) > 128 ? 1 : 0;

    EXPECT_GT (textPixels, 20);
}

TEST (Logo, CircleFollowsTheWidthAndHoldsTheLettering)
{
    struct Case { int width, height; juce::Rectangle<int> circle; };

    for (const auto c : { Case { 100, 100, { 25, 25, 50, 50 } }, Case { 160, 100, { 40, 25, 80, 80 } } })
    {
        Logo logo ("KST");
        logo.setSize (c.width, c.height);
        const auto image = paint (logo);
        save (image, "logo-" + juce::String (c.width) + "x" + juce::String (c.height));

        const auto centre = c.circle.getCentre();
        const auto top = c.circle.getY();
        const auto left = c.circle.getX();
        const auto right = c.circle.getRight();

        // The outline (thickness 2) at the circle's top, left and right, nothing just outside it.
        EXPECT_GT (alphaAt (image, centre.x, top), 150) << c.width;
        EXPECT_GT (alphaAt (image, left, centre.y), 150) << c.width;
        EXPECT_GT (alphaAt (image, right - 1, centre.y), 150) << c.width;
        EXPECT_EQ (alphaAt (image, centre.x, top - 3), 0) << c.width;
        EXPECT_EQ (alphaAt (image, left - 3, centre.y), 0) << c.width;

        // Translucent white, never more opaque than 0xcc.
        int maxAlpha = 0;
        juce::Rectangle<int> lettering;

        for (int y = 0; y < c.height; ++y)
        {
            for (int x = 0; x < c.width; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                maxAlpha = juce::jmax (maxAlpha, (int) pixel.getAlpha());

                if (pixel.getAlpha() > 0)
                {
                    EXPECT_GE (pixel.getBrightness(), 0.95f) << x << ", " << y;
                }

                if (pixel.getAlpha() > 100 && c.circle.reduced (6).contains (x, y))
                    lettering = lettering.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : lettering.getUnion ({ x, y, 1, 1 });
            }
        }

        EXPECT_NEAR (maxAlpha, 0xcc, 1);

        // The lettering is centred in the circle's square.
        ASSERT_FALSE (lettering.isEmpty());
        EXPECT_NEAR (lettering.getCentreX(), centre.x, 3) << c.width;
        EXPECT_NEAR (lettering.getCentreY(), centre.y, 3) << c.width;
        EXPECT_GT (lettering.getHeight(), 12) << "23 pixel lettering";
    }
}
