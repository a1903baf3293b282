#pragma once

#include <ostream>

// The plug-in libraries this build makes, for the tests that run on each of them. A test program
// gets their paths by linking `builtplugins`; a build without the JUCE plug-ins (see
// KESTRUNE_JUCE_PLUGINS) lists Lumaverd alone.
struct BuiltPlugin
{
    const char* name;
    const char* path;
};

inline void PrintTo (const BuiltPlugin& plugin, std::ostream* out)
{
    *out << plugin.name;
}

#ifdef VANTORQ_PLUGIN
// The two built with JUCE, for the tests of what they share.
inline constexpr BuiltPlugin builtJucePlugins[] = {
    { "Vantorq", VANTORQ_PLUGIN },
    { "Ombrisk", OMBRISK_PLUGIN },
};
#endif

inline constexpr BuiltPlugin builtPlugins[] = {
#ifdef VANTORQ_PLUGIN
    builtJucePlugins[0],
    builtJucePlugins[1],
#endif
    { "Lumaverd", LUMAVERD_PLUGIN },
};
