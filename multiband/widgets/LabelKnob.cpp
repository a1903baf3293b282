/*
 * Shows a crossover frequency as text in one child label that fills the component. The label takes
 * its drawing from the look-and-feel this component owns and sets on itself.
 */
#include "LabelKnob.h"

LabelKnob::LabelKnob()
{
    setLookAndFeel (&laf);
    addAndMakeVisible (label);
}

LabelKnob::~LabelKnob()
{
    // Detached here because the owned look-and-feel is destroyed with the members.
    setLookAndFeel (nullptr);
}

// The label child draws the whole read-out.
void LabelKnob::paint (juce::Graphics&) {}
void LabelKnob::paintOverChildren (juce::Graphics&) {}

void LabelKnob::resized()
{
    label.setBoundsRelative (0.0f, 0.0f, 1.0f, 1.0f);
}

void LabelKnob::setFrequency (double hz)
{
    // For example, 250 shows "250 Hz" and 2500 shows "2.5 kHz".
    const auto text = hz < 1000.0 ? juce::String (hz, 0) + " Hz"
                                  : juce::String (hz / 1000.0, 1) + " kHz";
    label.setText (text, juce::dontSendNotification);
}
