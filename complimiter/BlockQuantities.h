#pragma once

#include "CompLimProgram.h"

// The coefficients of one block, derived from a program's values and the sample rate. Everything
// that needs a transcendental function is computed here, once per block.
struct BlockQuantities
{
    BlockQuantities(const CompLimProgram& program, float sampleRate);

    // What the controls mean; the editor's read-outs show these same figures.
    static double ratio(float ratioValue);             // x to 1, from 1:1 to 20:1
    static double attackTimeMs(float attackValue);     // 0.1 to 200 ms
    static double releaseTimeMs(float releaseValue);   // 50 to 3000 ms
    static double manualOutputGain(float outputValue); // factor of -20 dB to +20 dB

    float threshold;     // linear level above which the gain is reduced
    float slope;         // rise of the static curve above the threshold; 0 limits
    float attackCoeff;   // one-pole coefficient while the gain falls
    float releaseCoeff;  // one-pole coefficient while the gain rises
    double outputGain;   // manual output gain, or the automatic make-up
    float depthFactor;   // extra factor on every sample above the threshold
};
