// The two builds of Lumaverd side by side: the x86_64 library renders the comparison input in a
// host process of the x86_64 build, this build's library renders it here, and the samples agree.

#include "ComparisonRun.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    // What the soft clip's own test allows between the C library's tangents; where the soft clip is
    // off, both builds do the same single-precision arithmetic and agree exactly.
    constexpr float softClipUlps = 4.0f;

    bool renderThroughTheX86_64Library(const std::string& outputPath, std::string& error)
    {
        const std::string program = X86_64_RENDER_PROGRAM;
        const std::string library = X86_64_LUMAVERD_LIBRARY;
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(library.c_str()),
                              const_cast<char*>(outputPath.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        {
            error = "cannot start " + program;
            return false;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            error = program + " failed on " + library;
            return false;
        }
        return true;
    }

    std::vector<float> readSamples(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy(bytes.begin(), bytes.begin() + samples.size() * sizeof(float),
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }

    float ulpOf(float value)
    {
        const float magnitude = std::fabs(value);
        return std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    }

    // How far a sample of this build may lie from the x86_64 build's: the given ulps of the
    // effect's own output, plus the rounding of the sum where the accumulating call added it to
    // what the buffer held.
    float allowedDifference(float reference, float base, float ulps)
    {
        const float added = base != 0.0f ? ulpOf(reference) : 0.0f;
        return ulps * ulpOf(reference - base) + added;
    }
}

TEST(LumaverdBuilds, SameSamplesAsTheX86_64Library)
{
    const std::string referencePath = std::string(COMPARISON_OUTPUT_DIR) + "/lumaverd_x86_64.raw";
    std::string error;
    ASSERT_TRUE(renderThroughTheX86_64Library(referencePath, error)) << error;
    const std::vector<float> reference = readSamples(referencePath);

    ComparisonRun run;
    ASSERT_TRUE(run.render(LUMAVERD_LIBRARY)) << run.error();
    const std::vector<float>& samples = run.samples();
    ASSERT_EQ(samples.size(), reference.size());

    const std::size_t perSetting = 2 * static_cast<std::size_t>(ComparisonRun::framesPerSetting);
    for (std::size_t s = 0; s < ComparisonRun::settings.size(); ++s)
    {
        const ComparisonRun::Setting& setting = ComparisonRun::settings[s];
        const float allowedUlps = setting.softClip ? softClipUlps : 0.0f;
        std::size_t differing = 0;
        for (std::size_t i = s * perSetting; i < (s + 1) * perSetting; ++i)
        {
            const float allowed = allowedDifference(reference[i], run.accumulatedOnto()[i], allowedUlps);
            if (!(std::fabs(samples[i] - reference[i]) <= allowed) && differing++ == 0)
                ADD_FAILURE() << setting.name << ": first difference at frame " << (i - s * perSetting) / 2
                              << ", x86_64 " << reference[i] << ", here " << samples[i];
        }
        EXPECT_EQ(differing, 0u) << setting.name;
    }
}
