#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's on/off switch: a small dark box with an LED bar that glows when the switch is on,
// with the component name as an optional caption below. Only the box answers mouse hits.
class SmallButton : public juce::TextButton
{
public:
    class SmallButtonLaF : public juce::LookAndFeel_V4
    {
    public:
        ~SmallButtonLaF() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                                   bool isHighlighted, bool isDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    private:
        void drawButtonBox (juce::Graphics&, juce::Rectangle<float> box);
        void drawLed (juce::Graphics&, juce::Rectangle<float> box, bool on);

        juce::DropShadow shadow { juce::Colour (0xccff0000), 10, { 0, -2 } };
    };

    explicit SmallButton (const juce::String& name);
    ~SmallButton() override;

    bool hitTest (int x, int y) override;

private:
    // The box as last drawn.
    juce::Rectangle<float> buttonBox;
    SmallButtonLaF laf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallButton)
};
