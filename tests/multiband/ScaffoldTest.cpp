/*
 * Builds a processor under a GUI initialiser and expects two input channels.
 */
#include <gtest/gtest.h>
#include "MultiBandCompAudioProcessor.h"

TEST (Scaffold, ProcessorBuilds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    MultiBandCompAudioProcessor p;
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
}
