/*
 * Draws a label as a black rounded rectangle covering its whole bounds, with the text centred in a
 * 14-pixel plain font, at half alpha when the label is disabled.
 */
#include "LabelLookAndFeel.h"

void LabelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight(), 10.0f);

    const juce::Font font (14.0f, juce::Font::plain);
    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId)
                      .withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));

    const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    // Counts the text lines that fit the inner height, with a minimum of one: a 30-pixel area with
    // 14-pixel text gives 2.
    const auto maxLines = juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));

    g.drawFittedText (label.getText(), textArea, juce::Justification::centred, maxLines,
                      label.getMinimumHorizontalScale());
}
