/*
 * Passes samples whose magnitude is below the threshold unchanged and squeezes the excess beyond
 * it into the remaining headroom with tanh, mirrored for negatives.
 */
#include "SoftClip.h"

#include <cmath>

float softClip (float x, float threshold)
{
    if (threshold > std::fabs (x))
        return x;

    const float headroom = 1.0f - threshold;

    if (x > 0.0f)
        return std::tanh ((x - threshold) / headroom) * headroom + threshold;

    return -(std::tanh ((-x - threshold) / headroom) * headroom + threshold);
}
