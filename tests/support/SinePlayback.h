#pragma once

#include "VstHost.h"

#include <vector>

namespace vsthost
{
    // Prepares the host and plays a stereo 440 Hz sine at half scale through it for 60 blocks;
    // returns the left output of the last 20. Before block nanBlock the parameter nanParameter is
    // set to NaN, after it back to its value; with nanParameter below 0 no parameter is touched.
    std::vector<float> playSine (VstHost& host, float sampleRate, VstInt32 blockSize, VstInt32 nanParameter, int nanBlock);

    double rms (const std::vector<float>& samples);
}
