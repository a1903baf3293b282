/*
 * Draws the button as a rounded dark box with an LED strip that glows red-to-orange when toggled
 * on. The button's name goes in a caption below, and the button text is never drawn. Painting also
 * makes the button toggle on click. It records the drawn box into SmallButton for its hit test.
 */
#include "SmallButton.h"

namespace
{
    constexpr float boxInset = 2.0f;
    constexpr float boxHeight = 20.0f;
    constexpr float captionTop = 32.0f;
    constexpr float captionHeight = 20.0f;
    constexpr float ledInset = 8.0f;
    constexpr float ledCorner = 2.0f;

    const juce::Colour outerBoxColour { 0xff2b2b2b };
    const juce::Colour boxEdge { 0xff303030 };
    const juce::Colour boxMiddle { 0xff272727 };
    const juce::Colour lightEdge { 0xff505050 };
    const juce::Colour darkEdge { 0xff101010 };
    const juce::Colour captionColour { 0xffd3d3d3 };

    const juce::Colour litTop { 0xffff0000 };
    const juce::Colour litMiddle { 0xffffff00 };
    const juce::Colour litBottom { 0xffffa500 };
    const juce::Colour darkLed { 0xff000000 };
    const juce::Colour darkLedHaze { 0x880f0f0f };

    // Gives a gradient spanning r's rows from top to bottom; x stays 0 because only the vertical
    // position matters.
    juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
    {
        return { top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false };
    }

    // Expands r by amount on every side, clamping the size at zero so a negative amount cannot
    // produce a negative width.
    juce::Rectangle<float> grown (juce::Rectangle<float> r, float amount)
    {
        return { r.getX() - amount, r.getY() - amount,
                 juce::jmax (r.getWidth() + 2.0f * amount, 0.0f),
                 juce::jmax (r.getHeight() + 2.0f * amount, 0.0f) };
    }
}

SmallButton::SmallButtonLaF::~SmallButtonLaF() = default;

void SmallButton::SmallButtonLaF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                        const juce::Colour&, bool, bool)
{
    // This is set on every paint, so clicks toggle the state only once the button has been drawn.
    button.setClickingTogglesState (true);

    // A 60-pixel-wide button gives a 56 by 20 box at (2, 2).
    const auto width = juce::jmax ((float) button.getWidth() - 2.0f * boxInset, 0.0f);
    const juce::Rectangle<float> box { boxInset, boxInset, width, boxHeight };

    drawButtonBox (g, box);
    drawLed (g, box, button.getToggleState());

    g.setColour (captionColour);
    // The caption sits 12 pixels below the box's bottom, from y 32 to 52.
    g.drawText (button.getName(), juce::Rectangle<float> (boxInset, captionTop, width, captionHeight),
                juce::Justification::centredTop, false);

    // The box is stored only for SmallButton instances, where hitTest reads it; other buttons
    // using this look-and-feel are drawn but record nothing.
    if (auto* smallButton = dynamic_cast<SmallButton*> (&button))
        smallButton->buttonBox = box;
}

// Left empty so no button text appears; the name is drawn as the caption instead.
void SmallButton::SmallButtonLaF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

void SmallButton::SmallButtonLaF::drawButtonBox (juce::Graphics& g, juce::Rectangle<float> box)
{
    g.setColour (outerBoxColour);
    // Draws an outer rim 2 pixels larger on each side. A face follows that darkens toward its
    // middle row, then an edge shading from light at the top to dark at the bottom.
    g.fillRoundedRectangle (grown (box, 2.0f), 8.0f);

    auto fill = vertical (boxEdge, boxEdge, box);
    fill.addColour (0.5, boxMiddle);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (box, 7.0f);

    g.setGradientFill (vertical (lightEdge, darkEdge, box));
    g.drawRoundedRectangle (box, 7.0f, 1.0f);
}

void SmallButton::SmallButtonLaF::drawLed (juce::Graphics& g, juce::Rectangle<float> box, bool on)
{
    // The LED sits 8 pixels in from each box edge, so a 56 by 20 box gives a 40 by 4 LED.
    const juce::Rectangle<float> led { box.getX() + ledInset, box.getY() + ledInset,
                                       box.getWidth() - 2.0f * ledInset, box.getHeight() - 2.0f * ledInset };

    g.setGradientFill (vertical (darkEdge, lightEdge, led));
    // A recessed frame one pixel outside the LED, dark above and light below, is drawn in both
    // states.
    g.drawRoundedRectangle (grown (led, 1.0f), ledCorner, 1.0f);

    if (on)
    {
        auto glow = vertical (litTop, litBottom, led);
        glow.addColour (0.5, litMiddle);
        g.setGradientFill (glow);
        g.fillRoundedRectangle (led, ledCorner);
        // The red glow spreads 10 pixels and is shifted 2 pixels up.
        shadow.drawForRectangle (g, led.toNearestInt());
    }
    else
    {
        auto dark = vertical (darkLed, darkLed, led);
        // Adds a faint haze stop 20% down the otherwise black fill.
        dark.addColour (0.2, darkLedHaze);
        g.setGradientFill (dark);
        g.fillRoundedRectangle (led, ledCorner);

        g.setGradientFill (vertical (lightEdge, darkEdge, led));
        g.drawRoundedRectangle (led, ledCorner, 1.0f);
    }
}
