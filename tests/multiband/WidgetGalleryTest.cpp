/*
 * Builds the first band's corner of the window from the plug-in's widgets, with set ranges, values
 * and bounds, and snapshots it. It then checks two things: every child except the background
 * paints a visible share of its own rectangle, and a second snapshot, with the values unchanged,
 * matches the first pixel for pixel.
 */
#include "WidgetTestSupport.h"
#include "widgets/BgImage.h"
#include "widgets/GainReductionMeter.h"
#include "widgets/LabelKnob.h"
#include "widgets/Logo.h"
#include "widgets/MultiLabel.h"
#include "widgets/SmallButton.h"
#include "widgets/SmallKnob.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
    // The window's top-left part with its first band, laid out as the editor lays it out and
    // painted the way the window paints: every widget through its own image buffer.
    struct Gallery : juce::Component
    {
        Gallery()
        {
            // Children added later lie on top, so the background, added first, sits under every
            // other widget.
            for (auto* child : std::initializer_list<juce::Component*> { &background, &logo, &crossover, &readOut, &caption,
                                                                        &meter, &ratio, &threshold, &attack, &release,
                                                                        &gain, &solo, &lock })
                addAndMakeVisible (child);

            crossover.setRange (20.0, 15000.0, 1.0);
            // A skew below one gives the low frequencies more travel: 1000 Hz sits at about (980 /
            // 14980)^0.25 ≈ 0.51 of the knob's range instead of near its start.
            crossover.setSkewFactor (0.25);
            crossover.setValue (1000.0);
            readOut.setFrequency (crossover.getValue());

            threshold.setRange (-40.0, 0.0, 0.1);
            threshold.setValue (-24.0);
            attack.setRange (0.5, 100.0, 0.5);
            attack.setValue (3.5);
            release.setRange (1.0, 1100.0, 1.0);
            release.setValue (150.0);
            ratio.setRange (1.0, 16.0, 1.0);
            ratio.setValue (4.0);
            gain.setRange (-10.0, 20.0, 0.1);
            gain.setValue (12.0);
            lock.setToggleState (true, juce::dontSendNotification);

            // The meter holds a pointer to published[0], so it has 10 to show when it paints.
            published[0] = 10.0f;
            published[1] = 6.0f;

            // The size comes first because the background takes getLocalBounds, which is empty
            // until the component has a size.
            setSize (400, 480);
            background.setBounds (getLocalBounds());
            logo.setBounds (290, 36, 100, 100);
            threshold.setBounds (60, 170, 62, 75);
            attack.setBounds (35, 255, 50, 70);
            release.setBounds (95, 255, 50, 70);
            ratio.setBounds (35, 335, 50, 70);
            gain.setBounds (95, 335, 50, 70);
            meter.setBounds (152, 150, 51, 248);
            caption.setBounds (30, 140, 160, 15);
            solo.setBounds (90, 435, 50, 50);
            crossover.setBounds (162, 60, 62, 80);
            readOut.setBounds (158, 28, 70, 22);
            lock.setBounds (55, 75, 50, 60);
        }

        // Declared before the meter, so the atomic it points at is built before the meter and
        // destroyed after it.
        std::array<std::atomic<float>, 2> published { 0.0f, 0.0f };

        BgImage background;
        Logo logo { "KST" };
        MultiLabel caption { "Band 1" };
        GainReductionMeter meter { &published[0] };
        SmallKnob crossover { "Cross", "Hz" };
        LabelKnob readOut;
        SmallKnob ratio { "Ratio", "" }, threshold { "Threshold", "dB" }, attack { "Attack", "ms" },
                  release { "Release", "ms" }, gain { "Gain", "dB" };
        SmallButton solo { "" }, lock { "Lock" };
    };

    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds());
    }
}

TEST (WidgetGallery, EveryWidgetShowsThroughItsImageBufferInTheWindow)
{
    Gallery gallery;
    snapshot (gallery);   // the knobs settle their layout on their first paint
    const auto picture = snapshot (gallery);
    save (picture, "gallery");

    // Only pixels of exactly this opaque grey count as background; any other value counts as drawn
    // by the widget over it.
    const juce::Colour backgroundGrey { 0xff555555 };

    for (auto* widget : gallery.getChildren())
    {
        // The background covers the whole window, so the grey test would say nothing about it.
        if (widget == &gallery.background)
            continue;

        int drawn = 0;
        const auto area = widget->getBounds();

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                drawn += picture.getPixelAt (x, y) != backgroundGrey ? 1 : 0;

        // A widget passes when more than a twentieth of its rectangle differs from the grey: the
        // 62 by 75 threshold knob needs over 232 of its 4650 pixels.
        EXPECT_GT (drawn, area.getWidth() * area.getHeight() / 20) << widget->getName() << " at " << area.toString();
    }

    // Painting the window again through the buffers changes nothing while the values hold.
    const auto again = snapshot (gallery);
    int changed = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            changed += picture.getPixelAt (x, y) != again.getPixelAt (x, y) ? 1 : 0;

    // A nonzero count means a repaint alone changed the picture.
    EXPECT_EQ (changed, 0);
}
