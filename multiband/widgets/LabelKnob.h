#pragma once

#include "LabelLookAndFeel.h"

// The read-out above a crossover knob: a black pill showing the crossover frequency.
class LabelKnob : public juce::Component
{
public:
    LabelKnob();
    ~LabelKnob() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // Shows hz as whole hertz below 1 kHz, otherwise as kilohertz with one decimal.
    void setFrequency (double hz);

private:
    juce::Label label { {}, {} };
    LabelLookAndFeel laf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelKnob)
};
