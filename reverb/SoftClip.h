#pragma once

// Passes |x| below the threshold unchanged and bends larger magnitudes smoothly towards 1.
float softClip (float x, float threshold);
