#pragma once

// The limits the recursive filters of the plug-ins run within: the sample rates they are prepared
// for, the highest corner frequency they stay stable at, and the largest input sample they take
// without their state sums overflowing.
class FilterLimits
{
public:
    // A rate from 1 Hz to 10 MHz; false also for a rate that is not a number.
    static bool isUsableSampleRate (double sampleRate);

    // The corner itself where it lies below the highest stable share of the rate, otherwise that
    // share of the rate.
    static float stableCorner (float cornerHz, double sampleRate);

    // What a filter takes in place of the sample: 0 for a sample that is not finite (NaN or an
    // infinity), the sample itself where its magnitude is at most the largest safe input, otherwise
    // that input with the sample's sign.
    static float safeInput (float sample);
};
