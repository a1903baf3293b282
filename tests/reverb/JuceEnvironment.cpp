/*
 * Holds JUCE's GUI initialiser from SetUp until TearDown releases it.
 */
#include "JuceEnvironment.h"

void JuceEnvironment::SetUp()
{
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void JuceEnvironment::TearDown()
{
    juce.reset();
}
