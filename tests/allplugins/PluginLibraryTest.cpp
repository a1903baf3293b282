// The built plug-in libraries as a dynamic linker sees them: what they export, and that a host can
// unload them again.

#include "BuiltPlugins.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    // Lumaverd's own base layer exports its one entry point; JUCE's wrapper has two names for it.
    std::vector<std::string> entryPointsOf (const BuiltPlugin& plugin)
    {
        if (std::string (plugin.name) == "Lumaverd")
            return { "main" };

        return { "VSTPluginMain", "main" };
    }

    // The names of the symbols a shared library exports (defined, global, weak or GNU unique, in
    // .dynsym), sorted.
    std::vector<std::string> exportedSymbols (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        const std::vector<char> image ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        const auto* header = reinterpret_cast<const ElfW(Ehdr)*> (image.data());
        const auto* sections = reinterpret_cast<const ElfW(Shdr)*> (image.data() + header->e_shoff);

        std::vector<std::string> names;
        for (int s = 0; s < header->e_shnum; ++s)
        {
            if (sections[s].sh_type != SHT_DYNSYM)
                continue;
            const char* strings = image.data() + sections[sections[s].sh_link].sh_offset;
            const auto* symbols = reinterpret_cast<const ElfW(Sym)*> (image.data() + sections[s].sh_offset);
            const std::size_t count = sections[s].sh_size / sizeof (ElfW(Sym));
            for (std::size_t i = 0; i < count; ++i)
            {
                const int binding = ELF64_ST_BIND (symbols[i].st_info);
                if (symbols[i].st_shndx != SHN_UNDEF
                    && (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE))
                    names.emplace_back (strings + symbols[i].st_name);
            }
        }
        std::sort (names.begin(), names.end());
        return names;
    }

    bool isLoaded (const std::string& path)
    {
        void* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose (handle);
        return handle != nullptr;
    }

    struct PluginLibraryTest : ::testing::TestWithParam<BuiltPlugin> {};
}

TEST_P (PluginLibraryTest, ExportsOnlyItsEntryPoints)
{
    EXPECT_EQ (exportedSymbols (GetParam().path), entryPointsOf (GetParam()));
}

// Nothing in the library keeps it mapped once the host lets go of it: no symbol of its own that
// the dynamic linker must keep for good, whether the host only loaded it or ran an effect from it.
TEST_P (PluginLibraryTest, IsUnloadedWhenTheHostClosesIt)
{
    const std::string path = GetParam().path;
    ASSERT_FALSE (isLoaded (path));

    void* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    dlclose (handle);
    EXPECT_FALSE (isLoaded (path)) << "after dlopen and dlclose";

    {
        vsthost::VstHost host;
        ASSERT_TRUE (host.load (path)) << host.error();
        host.prepare (48000.0f, 256);
        vsthost::FloatBuffers in (2, 256, 0.25f), out (2, 256);
        host.processReplacing (in, out);
    }
    EXPECT_FALSE (isLoaded (path)) << "after a host session";
}

INSTANTIATE_TEST_SUITE_P (Built, PluginLibraryTest, ::testing::ValuesIn (builtPlugins),
                          [] (const ::testing::TestParamInfo<BuiltPlugin>& info) { return std::string (info.param.name); });
