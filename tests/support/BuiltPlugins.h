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

inline constexpr BuiltPlugin builtPlugins[] = {
#ifdef VANTORQ_PLUGIN
    { "Vantorq", VANTORQ_PLUGIN },
    { "Ombrisk", OMBRISK_PLUGIN },
#endif
    { "Lumaverd", LUMAVERD_PLUGIN },
};
