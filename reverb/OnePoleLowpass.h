#pragma once

// One-pole low-pass with unity gain at 0 Hz: y = (c + 1) x - c y[n-1].
class OnePoleLowpass
{
public:
    OnePoleLowpass (int sampleRate, float cutoff);

    float process (float x)
    {
        const float y = (coefficient + 1.0f) * x - coefficient * state;
        state = y;
        return y;
    }

private:
    float coefficient;
    float state = 0.0f;
};
