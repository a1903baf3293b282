#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A circular delay line of floats, read at a fractional delay by linear interpolation.
// Delays are given in milliseconds and converted with an integer sample rate.
class DelayBuffer
{
public:
    DelayBuffer (int sampleRate, float delayMs, float maxDelayMs);

    // Places the read position for the given delay; the delay given at construction is kept.
    void setDelay (int sampleRate, float delayMs);
    float getDelayMs() const { return delayMs; }

    // Call read before write for each sample.
    float read() const
    {
        const int32_t newer = readIndex;
        const int32_t older = newer == 0 ? length - 1 : newer - 1;
        return delayFraction * buffer[static_cast<size_t> (older)]
             + (1.0f - delayFraction) * buffer[static_cast<size_t> (newer)];
    }

    void write (float x)
    {
        buffer[static_cast<size_t> (writeIndex)] = x;

        if (++writeIndex == length)
            writeIndex = 0;

        if (++readIndex == length)
            readIndex = 0;
    }

    int32_t getLength() const { return length; }
    int32_t getReadIndex() const { return readIndex; }
    int32_t getWriteIndex() const { return writeIndex; }
    float getDelayFraction() const { return delayFraction; }

private:
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
    int32_t length;
    float delayMs;
    float delayFraction;
    std::unique_ptr<float[]> buffer;
};
