/*
 * Runs the host's processReplacing on a background thread over one fixed block of seeded stereo
 * noise until stopped. It counts blocks begun and finished so other threads can wait on its
 * progress. Paced runs sleep to absolute deadlines one period apart.
 */
#include "AudioThread.h"

namespace vsthost
{

AudioThread::AudioThread (VstHost& hostToUse, int blockSize, double pacedRate)
    : host (hostToUse),
      input (2, blockSize),
      output (2, blockSize),
      period (std::chrono::duration_cast<Clock::duration> (
          std::chrono::duration<double> (pacedRate > 0.0 ? blockSize / pacedRate : 0.0)))
{
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.channel (c)[i] = distribution (generator);

    // Started last, once input is filled, because run reads it at once.
    thread = std::thread ([this] { run(); });
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::waitForNextBlock() const
{
    // With block 5 running, begun is 5 and done is 4, so it waits for done to reach 6: the running
    // block and one wholly after the call.
    waitUntilDone (blocksBegun.load() + 1, Clock::time_point::max());
}

bool AudioThread::waitForMoreBlocks (unsigned long count, Clock::duration patience) const
{
    return waitUntilDone (blocksDone.load() + count, Clock::now() + patience);
}

bool AudioThread::waitUntilDone (unsigned long target, Clock::time_point deadline) const
{
    while (blocksDone.load() < target)
    {
        if (Clock::now() >= deadline)
            return false;

        // Polls every 100 µs rather than waiting on a condition.
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    return true;
}

void AudioThread::pauseForPartOfABlock()
{
    // Draws from [0, period]; a zero period always gives 0.
    std::uniform_int_distribution<Clock::rep> ticks (0, period.count());
    std::this_thread::sleep_for (Clock::duration (ticks (phases)));
}

void AudioThread::stop()
{
    stopping = true;

    if (thread.joinable())
        thread.join();
}

void AudioThread::run()
{
    auto due = Clock::now();

    while (! stopping)
    {
        ++blocksBegun;
        host.processReplacing (input, output);
        ++blocksDone;

        if (period > Clock::duration::zero())
            std::this_thread::sleep_until (due += period);
    }
}

}
