/*
 * Sets a text button to draw through its owned look-and-feel, and accepts mouse hits only inside
 * the box last drawn.
 */
#include "SmallButton.h"

SmallButton::SmallButton (const juce::String& name)
{
    setLookAndFeel (&laf);
    setName (name);
    setPaintingIsUnclipped (true);
    setBufferedToImage (true);
}

SmallButton::~SmallButton()
{
    setLookAndFeel (nullptr);
}

bool SmallButton::hitTest (int x, int y)
{
    return buttonBox.contains ((float) x, (float) y);
}
