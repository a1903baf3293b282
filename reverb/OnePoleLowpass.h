#pragma once

// One-pole low-pass with unity gain at 0 Hz: y = (c + 1) x - c y[n-1].
class OnePoleLowpass
{
public:
    OnePoleLowpass (int sampleRate, float cutoff);

    float process (float x);

private:
    float coefficient;
    float state = 0.0f;
};
