/*
 * Paints a caption in light grey, centred at the top in a box sized to the text, using the current
 * font. It then strokes a bracket from the box outward and down to the bottom corners. Painting is
 * unclipped and kept in an image buffer.
 */
#include "MultiLabel.h"

namespace
{
    constexpr float sideInset = 2.0f;
    constexpr float textPadding = 10.0f;
    constexpr float boxHeight = 16.0f;
}

MultiLabel::MultiLabel (const juce::String& caption)
    : text (caption)
{
    setPaintingIsUnclipped (true);
    setBufferedToImage (true);
}

MultiLabel::~MultiLabel() = default;

void MultiLabel::paint (juce::Graphics& g)
{
    // The drawing area is inset two pixels on each side, with its size clamped at zero for a very
    // small component.
    const juce::Rectangle<float> area { sideInset, 0.0f,
                                        juce::jmax (0.0f, (float) getWidth() - 2.0f * sideInset),
                                        juce::jmax (0.0f, (float) getHeight()) };

    g.setColour (juce::Colour (0xffd3d3d3));

    // The box is the text width plus 10 pixels. In a 200-pixel component, 60-pixel text gives a
    // box from x 65 to 135, leaving 5 clear pixels each side of the text.
    const auto boxWidth = g.getCurrentFont().getStringWidthFloat (text) + textPadding;
    const juce::Rectangle<float> box { area.getCentreX() - boxWidth / 2.0f, 0.0f, boxWidth, boxHeight };

    g.drawText (text, box, juce::Justification::centred, false);
    drawBracket (g, area, box);
}

void MultiLabel::drawBracket (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> box)
{
    // The horizontal arms run through the box's middle row, 8 pixels down.
    const auto boxMid = box.getY() + box.getHeight() / 2.0f;

    juce::Path bracket;
    bracket.startNewSubPath (area.getX(), area.getBottom());
    bracket.lineTo (area.getX(), boxMid);
    bracket.lineTo (box.getX(), boxMid);

    // Starting a second sub-path leaves the stretch across the text unstroked.
    bracket.startNewSubPath (box.getRight(), boxMid);
    bracket.lineTo (area.getRight(), boxMid);
    bracket.lineTo (area.getRight(), area.getBottom());

    g.strokePath (bracket, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::square));
}
