#pragma once

#include <pluginterfaces/vst2.x/aeffect.h>

// softClip runs on a vector tangent, several samples per call, and takes the samples left
// over at the end one by one with the scalar tangent; the two may differ in the last bit. Calls
// over parts of a block that start at multiples of this many samples (the widest vector) clip
// every sample as one call over the whole block does.
constexpr VstInt32 softClipGroupSize = 16;

// Replaces every sample of one channel by its hyperbolic tangent.
void softClip(float* samples, VstInt32 sampleFrames);
