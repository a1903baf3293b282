#pragma once

#include "ChannelBuffers.h"
#include "VstHost.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace vsthost
{

// A host's audio thread: calls processReplacing on blocks of stereo noise, one after another, until
// stopped; either paced at a sample rate (one block every blockSize / rate seconds, as a sound card
// asks for them) or back to back, as in a render. Other threads go on calling the host meanwhile.
class AudioThread
{
public:
    // pacedRate 0: back to back.
    AudioThread (VstHost& host, int blockSize, double pacedRate);
    ~AudioThread();   // stops

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    // Returns once a block that began after the call has finished: a whole block ran after
    // everything the calling thread did before.
    void waitForNextBlock() const;

    // Returns true once `count` more blocks have finished than had when it was called, or false
    // when the audio thread has not finished them within `patience`.
    bool waitForMoreBlocks (unsigned long count, std::chrono::steady_clock::duration patience) const;

    // Paced, sleeps a random part of one block's period, so that the caller's next call falls
    // anywhere in a block, not just after one ended; back to back, any moment is such a moment.
    void pauseForPartOfABlock();

    void stop();

private:
    using Clock = std::chrono::steady_clock;

    void run();
    bool waitUntilDone (unsigned long target, Clock::time_point deadline) const;

    VstHost& host;
    FloatBuffers input;
    FloatBuffers output;
    const Clock::duration period;   // zero: back to back
    std::mt19937 phases { 5 };
    std::atomic<bool> stopping { false };
    std::atomic<unsigned long> blocksBegun { 0 };
    std::atomic<unsigned long> blocksDone { 0 };
    std::thread thread;
};

}
