/*
 * Draws a circle outline and text centred in the same box, both in one translucent colour. The
 * font is the first of two named typefaces the framework resolves, or otherwise the default
 * sans-serif face. The drawing is kept in an image buffer.
 */
#include "Logo.h"

namespace
{
    constexpr float letteringHeight = 23.0f;
    const juce::Colour logoColour { 0xccffffff };

    // The first of the preferred typefaces that the framework can give; the default sans-serif
    // face when it gives neither.
    juce::Font letteringFont()
    {
        for (const auto* name : { "Helvetica Neue", "Helvetica" })
        {
            const juce::Font font (name, letteringHeight, juce::Font::plain);

            if (font.getTypefacePtr() != nullptr)
                return font;
        }

        return juce::Font (juce::Font::getDefaultSansSerifFontName(), letteringHeight, juce::Font::plain);
    }
}

Logo::Logo (const juce::String& lettering)
    : text (lettering)
{
    setBufferedToImage (true);
}

Logo::~Logo() = default;

void Logo::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (logoColour);
    // The circle starts a quarter in from the left and top and is half the width across both ways.
    // It is therefore centred vertically only when the component is square: 100 by 100 gives a box
    // at (25, 25), 50 by 50.
    g.drawEllipse (w / 4.0f, h / 4.0f, w / 2.0f, w / 2.0f, 2.0f);

    g.setFont (letteringFont());
    g.setColour (logoColour);
    // The text box equals the circle's box, so the lettering is centred in the circle; the final
    // true lets overlong text end with an ellipsis.
    g.drawText (text, juce::Rectangle<int> ((int) (w / 4.0f), (int) (h / 4.0f), (int) (w / 2.0f), (int) (w / 2.0f)),
                juce::Justification::centred, true);
}
