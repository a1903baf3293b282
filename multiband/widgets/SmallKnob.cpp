/*
 * Sets up a vertically dragged rotary slider drawn by its own look-and-feel. Its value text is
 * formatted by the knob's name. Mouse hits count only inside the circle last drawn. A flag marks
 * double-click resets while they are delivered.
 */
#include "SmallKnob.h"

#include <cmath>

SmallKnob::SmallKnob (const juce::String& name, const juce::String& unit)
    : knobName (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setLookAndFeel (&laf);
    setName (name);
    setTextValueSuffix (" " + unit);
    setPaintingIsUnclipped (true);
}

SmallKnob::~SmallKnob()
{
    setLookAndFeel (nullptr);
}

juce::String SmallKnob::getTextFromValue (double value)
{
    // Only an exact name match picks a format. A Ratio knob at 4 reads "1:4"; an unmatched name
    // shows one decimal and no unit.
    if (knobName == gainName)       return juce::String (value, 1) + " dB";
    if (knobName == thresholdName)  return juce::String (value, 1) + " dB";
    if (knobName == attackName)     return juce::String (value, 0) + " ms";
    if (knobName == releaseName)    return juce::String (value, 0) + " ms";
    if (knobName == ratioName)      return "1:" + juce::String (value, 0);
    if (knobName == crossName)      return juce::String (value, 0) + " Hz";

    return juce::String (value, 1);
}

bool SmallKnob::hitTest (int x, int y)
{
    const auto distance = std::hypot ((float) x - hitCircle.centreX, (float) y - hitCircle.centreY);
    // A hit must be strictly inside the circle. Before the first paint the radius is zero, so
    // nothing hits.
    return distance < hitCircle.radius;
}

void SmallKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    // The flag brackets a synchronous setValue, so listeners see it true only during this change.
    resetByDoubleClick = true;
    setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
    resetByDoubleClick = false;
}
