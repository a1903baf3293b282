#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The maker's lettering inside a circle outline.
class Logo : public juce::Component
{
public:
    explicit Logo (const juce::String& lettering);
    ~Logo() override;

    void paint (juce::Graphics&) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
