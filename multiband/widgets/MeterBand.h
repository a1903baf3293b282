#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// One bar of a gain-reduction meter. It grows down from its top edge with the gain reduction
// that the audio side publishes for one band and channel, falls back gradually, holds its peak
// until clicked, and repaints itself on its own timer.
class MeterBand : public juce::Component,
                  public juce::Timer
{
public:
    MeterBand();
    ~MeterBand() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // source: the published value this bar shows (read only, outlives the bar); rangeDb: the
    // negative decibel value at the far end of the bar; fallDivisor: each paint first lowers the
    // shown level by level / fallDivisor.
    void setup (const std::atomic<float>* source, float rangeDb, float fallDivisor,
                int width, int height, int channel);

private:
    void timerCallback() override;
    void paintGainReduction (juce::Graphics&, float newLevel);
    int rowFor (float db) const;

    float rangeDb = 0.0f;
    float fallDivisor = 0.0f;
    float level = 0.0f;
    float peak = 0.0f;
    const std::atomic<float>* source = nullptr;
    juce::Rectangle<int> barArea;
    juce::ColourGradient barGradient;
    juce::ColourGradient tintGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBand)
};
