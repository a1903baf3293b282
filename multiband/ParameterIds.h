#pragma once

#include <juce_core/juce_core.h>

// Parameter IDs of the multiband compressor. The crossover letters do not follow the frequency
// order: B is the lowest crossover, A the middle one and C the highest.
namespace ParameterIds
{
    inline constexpr const char* crossoverLow  = "crossoverFreqB";
    inline constexpr const char* crossoverMid  = "crossoverFreqA";
    inline constexpr const char* crossoverHigh = "crossoverFreqC";
    inline constexpr const char* lock          = "lock";

    inline constexpr const char* threshold = "threshold";
    inline constexpr const char* attack    = "attack";
    inline constexpr const char* release   = "release";
    inline constexpr const char* ratio     = "ratio";
    inline constexpr const char* makeUp    = "makeUp";
    inline constexpr const char* solo      = "solo";

    // The ID of a band parameter: the stem followed by the band number 1..4 (index 0..3).
    inline juce::String forBand (const char* stem, int bandIndex)
    {
        return juce::String (stem) + juce::String (bandIndex + 1);
    }
}
