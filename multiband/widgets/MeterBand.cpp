#include "MeterBand.h"

#include <cmath>

namespace
{
    constexpr int repaintIntervalMs = 33;
    constexpr int segmentCount = 60;

    const juce::Colour barTop { 0xffffff00 };
    const juce::Colour barBottom { 0xffff4500 };
    const juce::Colour tintOuter { 0x66ff0000 };
    const juce::Colour tintInner { 0x99ff0000 };
    const juce::Colour emptyColour { 0xff000000 };
    const juce::Colour peakColour { 0xffff0000 };
    const juce::Colour segmentColour { 0x80000000 };
}

MeterBand::MeterBand()
{
    startTimer (repaintIntervalMs);
}

MeterBand::~MeterBand() = default;

void MeterBand::setup (const std::atomic<float>* newSource, float newRangeDb, float newFallDivisor,
                       int width, int height, int channel)
{
    source = newSource;
    rangeDb = newRangeDb;
    fallDivisor = newFallDivisor;
    barArea = { 0, 0, width, height };

    barGradient = juce::ColourGradient (barTop, 0.0f, 0.0f, barBottom, 0.0f, (float) height, false);

    // The stronger red faces the other bar of the meter.
    tintGradient = channel == 0
        ? juce::ColourGradient (tintOuter, 0.0f, 0.0f, tintInner, (float) width, 0.0f, false)
        : juce::ColourGradient (tintOuter, (float) width, 0.0f, tintInner, 0.0f, 0.0f, false);
}

void MeterBand::timerCallback()
{
    repaint();
}

void MeterBand::mouseDown (const juce::MouseEvent&)
{
    peak = 0.0f;
    repaint();
}

void MeterBand::resized()
{
}

void MeterBand::paint (juce::Graphics& g)
{
    const auto decayed = level * (1.0f - 1.0f / fallDivisor);
    const auto published = source->load (std::memory_order_relaxed);

    // A NaN or an infinity is never taken, so the bar cannot stick at an endless level.
    level = std::isfinite (published) && published > decayed ? published : decayed;

    if (level > peak)
        peak = level;

    paintGainReduction (g, level);
}

// The row in the bar's coordinates where a level of db decibels ends, limited to the bar.
int MeterBand::rowFor (float db) const
{
    const auto top = barArea.getY();
    const auto bottom = barArea.getBottom();
    const auto height = (float) barArea.getHeight();

    // Limited before the conversion so that no level can overflow an int; the result is the
    // same as limiting the row afterwards.
    const auto offset = juce::jlimit (-height, height, (height * db) / rangeDb);
    const auto row = top - (int) offset;

    if (row > bottom)
        return bottom;

    return row < top ? top : row;
}

void MeterBand::paintGainReduction (juce::Graphics& g, float newLevel)
{
    const auto x = barArea.getX();
    const auto y = barArea.getY();
    const auto w = barArea.getWidth();
    const auto h = barArea.getHeight();
    const auto bottom = barArea.getBottom();

    const auto levelY = rowFor (newLevel);
    const auto peakY = rowFor (peak);

    g.setColour (emptyColour);
    g.fillRect (x, levelY, w, bottom - levelY);

    g.setGradientFill (barGradient);
    g.fillRect (x, y, w, levelY - y);
    g.setGradientFill (tintGradient);
    g.fillRect (x, y, w, levelY - y);

    g.setColour (peakColour);
    g.fillRect (x, peakY - 1, w, 2);

    g.setColour (segmentColour);
    const auto segmentHeight = (float) h / (float) segmentCount;

    for (int i = 1; i < segmentCount; ++i)
        g.fillRect (juce::Rectangle<float> ((float) x, (float) y + (float) i * segmentHeight, (float) w, 1.0f));
}
