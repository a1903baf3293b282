/*
 * Declares a component whose only drawing is one solid fill, painted unclipped and kept in an
 * image buffer.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's dark grey background.
class BgImage : public juce::Component
{
public:
    BgImage();
    ~BgImage() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BgImage)
};
