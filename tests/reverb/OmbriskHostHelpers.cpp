/*
 * Loads the Ombrisk library and sends effOpen, or records the load failure and skips effOpen; also
 * builds stereo noise that repeats for the same seed.
 */
#include "OmbriskHostHelpers.h"

#include <gtest/gtest.h>

#include <random>

void load (vsthost::VstHost& host)
{
    ASSERT_TRUE (host.load (OMBRISK_LIBRARY)) << host.error();
    host.dispatch (effOpen);
}

vsthost::FloatBuffers noise (unsigned seed)
{
    vsthost::FloatBuffers buffers (2, blockSize);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-0.8f, 0.8f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffers.channel (channel)[i] = dist (random);
    return buffers;
}
