#pragma once

#include "CompLimProgram.h"

// The coefficients of one block, derived from a program's values and the sample rate. Everything
// that needs a transcendental function is computed here, once per block.
struct BlockQuantities
{
    BlockQuantities(const CompLimProgram& program, float sampleRate);

    float threshold;     // linear level above which the gain is reduced
    float slope;         // rise of the static curve above the threshold; 0 limits
    float attackCoeff;   // one-pole coefficient while the gain falls
    float releaseCoeff;  // one-pole coefficient while the gain rises
    double outputGain;   // manual output gain, or the automatic make-up
    float depthFactor;   // extra factor on every sample above the threshold
};
