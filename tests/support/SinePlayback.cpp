/*
 * Plays a sine through a prepared host block by block and measures the level of its output.
 */
#include "SinePlayback.h"

#include <cmath>
#include <limits>

namespace vsthost
{
namespace
{
    FloatBuffers sine (float sampleRate, int frames, int startFrame)
    {
        FloatBuffers buffers (2, frames);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffers.channel (c)[i] = 0.5f * std::sin (2.0f * 3.14159265f * 440.0f * float (startFrame + i) / sampleRate);

        return buffers;
    }
}

std::vector<float> playSine (VstHost& host, float sampleRate, VstInt32 blockSize, VstInt32 nanParameter, int nanBlock)
{
    constexpr int blocks = 60, measuredBlocks = 20;
    host.prepare (sampleRate, blockSize);
    std::vector<float> tail;
    FloatBuffers output (2, blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        auto input = sine (sampleRate, blockSize, b * blockSize);
        // The value from before the NaN is read on every block and written back after the block
        // that got the NaN.
        const auto value = nanParameter >= 0 ? host.getParameter (nanParameter) : 0.0f;

        if (b == nanBlock && nanParameter >= 0)
            host.setParameter (nanParameter, std::numeric_limits<float>::quiet_NaN());

        host.processReplacing (input, output);

        if (b == nanBlock && nanParameter >= 0)
            host.setParameter (nanParameter, value);

        // Blocks 40 to 59 are kept, which is 10240 samples at a block size of 512.
        if (b >= blocks - measuredBlocks)
            tail.insert (tail.end(), output.channel (0), output.channel (0) + blockSize);
    }

    return tail;
}

double rms (const std::vector<float>& samples)
{
    double sum = 0.0;

    for (const auto s : samples)
        sum += double (s) * s;

    // An empty vector divides 0 by 0 and gives NaN.
    return std::sqrt (sum / double (samples.size()));
}
}
