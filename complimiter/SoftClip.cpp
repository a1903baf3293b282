#include "SoftClip.h"

#include <cmath>

// This file is compiled so that the loop below runs on the C library's vector tangent, several
// samples per call (see CMakeLists.txt). The i386 C library has none: there it calls the scalar one.
void softClip(float* samples, VstInt32 sampleFrames)
{
    for (VstInt32 i = 0; i < sampleFrames; ++i)
        samples[i] = std::tanh(samples[i]);
}
