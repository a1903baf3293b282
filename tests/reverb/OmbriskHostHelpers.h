#pragma once

#include "VstHost.h"

// What the host-level tests of the built Ombrisk library share.

constexpr VstInt32 blockSize = 512;

// Loads the library into the host and opens the effect; a failure is the calling test's.
void load (vsthost::VstHost& host);

// A stereo block of blockSize frames of white noise within +-0.8, the same for the same seed.
vsthost::FloatBuffers noise (unsigned seed);
