#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A caption over a group of controls: the text in a box, with a bracket line that runs from the
// box out to both sides and down to the bottom corners.
class MultiLabel : public juce::Component
{
public:
    explicit MultiLabel (const juce::String& caption);
    ~MultiLabel() override;

    void paint (juce::Graphics&) override;

private:
    void drawBracket (juce::Graphics&, juce::Rectangle<float> area, juce::Rectangle<float> box);

    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiLabel)
};
