/*
 * Builds a meter from two MeterBand children, one per channel, each reading its own published
 * value. Each child is placed at a fixed bar area. The meter itself paints only a one-pixel
 * outline around each bar and a decibel scale of ticks and labels. The bars and the scale share
 * one range, so a scale tick lines up with the bar row for the same level.
 */
#include "GainReductionMeter.h"

namespace
{
    // The one range given to both bars and used for the scale, so a tick at n dB sits where a bar
    // showing n dB ends.
    constexpr float rangeDb = -40.0f;
    constexpr float fallDivisor = 2.0f;

    const juce::Colour outlineColour { 0xff303030 };
    const juce::Colour scaleColour { 0xff808080 };
    constexpr float scaleFontHeight = 8.0f;
    constexpr float labelWidth = 20.0f;
    constexpr float labelHeight = 10.0f;
    constexpr float tickLength = 4.0f;
}

GainReductionMeter::GainReductionMeter (const std::atomic<float>* leftValue)
{
    for (int i = 0; i < (int) bands.size(); ++i)
    {
        const auto& area = i == 0 ? leftBarArea : rightBarArea;
        auto& band = bands[(size_t) i];

        // Channel i reads the element i places after leftValue. The bar's drawing starts at the
        // child's own origin, so only the area's size is passed, and i sets which side of the bar
        // takes the stronger tint.
        band.setup (leftValue + i, rangeDb, fallDivisor, area.getWidth(), area.getHeight(), i);
        addAndMakeVisible (band);
        band.setBounds (area);
    }
}

GainReductionMeter::~GainReductionMeter() = default;

void GainReductionMeter::resized()
{
}

void GainReductionMeter::paint (juce::Graphics& g)
{
    g.setColour (outlineColour);
    // Outlines sit one pixel outside each bar, so the child covers the bar area itself.
    g.drawRect (leftBarArea.expanded (1), 1);
    g.drawRect (rightBarArea.expanded (1), 1);

    drawScale (g);
}

void GainReductionMeter::drawScale (juce::Graphics& g)
{
    g.setFont (scaleFontHeight);

    for (const auto tick : scaleTicks)
    {
        // The bar's top row plus 5 pixels per dB: where a bar showing that many dB ends.
        const auto tickY = (int) ((float) (leftBarArea.getY() + 1)
                                  + (float) (leftBarArea.getHeight() * tick) / rangeDb);

        g.setColour (scaleColour);
        // For tick -12, with the bar at y 20 and 200 pixels tall, the row is 21 + 60 = 81. The
        // label box then spans rows 75 to 85, just right of the right bar, and the tick mark is
        // the row at 80, starting at x 0.
        g.drawText (juce::String (tick),
                    juce::Rectangle<float> ((float) rightBarArea.getRight(), (float) (tickY - 6), labelWidth, labelHeight),
                    juce::Justification::centred, false);
        g.drawRect (juce::Rectangle<float> (0.0f, (float) (tickY - 1), tickLength, 1.0f), 1.0f);
    }
}
