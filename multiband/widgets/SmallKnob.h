#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's rotary knob: a slider turned by vertical dragging, drawn entirely by its own
// look-and-feel, that answers mouse hits only inside its drawn circle. It remembers the band it
// belongs to and whether the value change being delivered comes from a double-click, for the
// editor's lock mode.
class SmallKnob : public juce::Slider
{
public:
    class SmallKnobLaF : public juce::LookAndFeel_V4
    {
    public:
        ~SmallKnobLaF() override;

        void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                         const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float startAngle, float endAngle,
                               juce::Slider&) override;
        juce::Font getSliderPopupFont (juce::Slider&) override;
        int getSliderPopupPlacement (juce::Slider&) override;

    private:
        void drawKnobBody (juce::Graphics&, juce::Rectangle<float> knob, float angle);
        void drawKnobRing (juce::Graphics&, juce::Rectangle<float> knob, bool isGain);
        void drawKnobPointer (juce::Graphics&, juce::Rectangle<float> knob, float angle);

        juce::DropShadow shadow { juce::Colour (0xff000000), 15, { 0, 10 } };
    };

    SmallKnob (const juce::String& name, const juce::String& unit);
    ~SmallKnob() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    juce::String getTextFromValue (double value) override;

    // Band of a per-band knob (0..3) or position of a crossover knob (0..2); set by the editor.
    int bandIndex = -1;

    // True only while the value change caused by a double-click is being delivered.
    bool resetByDoubleClick = false;

private:
    // Knob names that select value texts, ring colours and the value bubble.
    static constexpr const char* gainName = "Gain";
    static constexpr const char* thresholdName = "Threshold";
    static constexpr const char* attackName = "Attack";
    static constexpr const char* releaseName = "Release";
    static constexpr const char* ratioName = "Ratio";
    static constexpr const char* crossName = "Cross";

    // The knob's circle as last drawn, in the knob's own pixels.
    struct HitCircle
    {
        float centreX = 0.0f;
        float centreY = 0.0f;
        float radius = 0.0f;
    };

    HitCircle hitCircle;
    SmallKnobLaF laf;
    juce::String knobName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallKnob)
};
