#pragma once

#include <juce_core/juce_core.h>

// The IDs of the reverb's parameters in the processor's parameter tree.
namespace ParameterIDs
{
inline const juce::String mix { "mix" };
inline const juce::String decay { "decay" };
inline const juce::String masterBypass { "masterBypass" };
} // namespace ParameterIDs
