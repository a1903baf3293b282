#include "SoftClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The vector tangent and its scalar tail agree with the double-precision tangent to a few units in
// the last place, across the range a compressor's output reaches and beyond.
TEST(SoftClip, IsTheHyperbolicTangent)
{
    for (const int frames : {1, 3, 4, 7, 512, 1001})
    {
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[i] = -12.0f + 24.0f * static_cast<float>(i) / static_cast<float>(frames);
        const std::vector<float> original = samples;

        softClip(samples.data(), frames);

        for (int i = 0; i < frames; ++i)
        {
            const double expected = std::tanh(static_cast<double>(original[i]));
            const double ulp = std::nextafter(std::fabs(static_cast<float>(expected)), 2.0f) - std::fabs(static_cast<float>(expected));
            ASSERT_NEAR(samples[i], expected, 4.0 * ulp) << "x " << original[i] << " in a block of " << frames;
        }
    }
}

TEST(SoftClip, SpecialValues)
{
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> samples = {0.0f, -0.0f, 1e-30f, -1e-30f, 100.0f, -100.0f, infinity, -infinity};
    softClip(samples.data(), static_cast<VstInt32>(samples.size()));
    EXPECT_EQ(samples, (std::vector<float>{0.0f, 0.0f, 1e-30f, -1e-30f, 1.0f, -1.0f, 1.0f, -1.0f}));
}
