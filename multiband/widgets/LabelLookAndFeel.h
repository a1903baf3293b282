#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the frequency read-out's label: a black pill with the text centred in white.
class LabelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
