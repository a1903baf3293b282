#pragma once

#include <pluginterfaces/vst2.x/aeffect.h>

// The peak-meter rule shared by the input and the output meter: per sample the meter rises at
// once to the larger of the two channels' magnitudes and then falls by a fixed step, not below 0.
// Returns the meter value after the last sample.
float followPeaks(float peak, const float* left, const float* right, VstInt32 sampleFrames);
