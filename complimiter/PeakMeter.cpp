/*
 * Carries one meter value through a stereo piece, sample by sample, and hands it back for the next
 * call.
 */
#include "PeakMeter.h"

#include <cmath>

namespace
{
    constexpr float fallPerSample = 0.0001f;
}

float followPeaks(float peak, const float* left, const float* right, VstInt32 sampleFrames)
{
    for (VstInt32 i = 0; i < sampleFrames; ++i)
    {
        const float leftLevel = std::fabs(left[i]);
        if (leftLevel > peak)
            peak = leftLevel;
        const float rightLevel = std::fabs(right[i]);
        if (rightLevel > peak)
            peak = rightLevel;
        // The fall follows the rise, so a 0.5 sample on a meter at 0 leaves 0.4999.
        if (peak > 0.0f)
            peak = std::fmax(peak - fallPerSample, 0.0f);
    }
    return peak;
}
