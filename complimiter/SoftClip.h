#pragma once

#include <pluginterfaces/vst2.x/aeffect.h>

// Replaces every sample of one channel by its hyperbolic tangent.
void softClip(float* samples, VstInt32 sampleFrames);
