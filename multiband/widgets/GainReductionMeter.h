#pragma once

#include "MeterBand.h"

#include <array>

// One band's gain-reduction meter: a bar for the left and one for the right channel beside a
// decibel scale.
class GainReductionMeter : public juce::Component
{
public:
    // leftValue: the band's published left-channel gain reduction; the right channel's value is
    // the next element. Both must outlive the meter.
    explicit GainReductionMeter (const std::atomic<float>* leftValue);
    ~GainReductionMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<MeterBand, 2> bands;

public:
    // Where the bars lie in the meter; the editor sizes the meter from them.
    const juce::Rectangle<int> leftBarArea { 10, 20, 10, 200 };
    const juce::Rectangle<int> rightBarArea { 21, 20, 10, 200 };

private:
    void drawScale (juce::Graphics&);

    const std::array<int, 7> scaleTicks { 0, -6, -12, -18, -24, -30, -36 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReductionMeter)
};
