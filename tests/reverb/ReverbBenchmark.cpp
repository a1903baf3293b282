// reverb_benchmark [ombrisk.so [peer.so]]: runs Ombrisk and a peer reverb through the test host on
// the same stereo 48 kHz noise in 512-sample blocks and prints each one's realtime factor (seconds
// of audio per second of CPU) and the ratio ours / peer, as medians of a few runs.

#include "VstHost.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr VstInt32 blockSize = 512;
constexpr int warmUpSeconds = 1;
constexpr int measuredSeconds = 10;
constexpr int runs = 5;
constexpr int noiseBlocks = 94;   // about a second of noise, repeated

double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

std::vector<vsthost::FloatBuffers> makeNoise()
{
    std::mt19937 random (2024);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<vsthost::FloatBuffers> blocks;
    for (int b = 0; b < noiseBlocks; ++b)
    {
        blocks.emplace_back (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                blocks.back().channel (channel)[i] = dist (random);
    }
    return blocks;
}

int blocksFor (int seconds)
{
    return static_cast<int> (static_cast<float> (seconds) * sampleRate / static_cast<float> (blockSize));
}

// Seconds of audio per second of CPU, or a negative value when the library does not load.
double realtimeFactor (const std::string& path, std::vector<vsthost::FloatBuffers>& noise)
{
    vsthost::VstHost host;
    if (! host.load (path))
    {
        std::fprintf (stderr, "%s: %s\n", path.c_str(), host.error().c_str());
        return -1.0;
    }

    host.dispatch (effOpen);
    host.prepare (sampleRate, blockSize);
    vsthost::FloatBuffers output (2, blockSize);

    for (int b = 0; b < blocksFor (warmUpSeconds); ++b)
        host.processReplacing (noise[static_cast<size_t> (b % noiseBlocks)], output);

    const int measuredBlocks = blocksFor (measuredSeconds);
    const double start = processCpuSeconds();
    for (int b = 0; b < measuredBlocks; ++b)
        host.processReplacing (noise[static_cast<size_t> (b % noiseBlocks)], output);
    const double cpu = processCpuSeconds() - start;

    return static_cast<double> (measuredBlocks) * blockSize / sampleRate / cpu;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    const std::string ours = argc > 1 ? argv[1] : OMBRISK_LIBRARY;
    const std::string peer = argc > 2 ? argv[2] : PEER_LIBRARY;
    auto noise = makeNoise();

    std::vector<double> oursFactors, peerFactors;
    for (int run = 0; run < runs; ++run)
    {
        oursFactors.push_back (realtimeFactor (ours, noise));
        peerFactors.push_back (realtimeFactor (peer, noise));
        if (oursFactors.back() < 0.0 || peerFactors.back() < 0.0)
            return 1;
        std::printf ("run %d: ours %.1f x realtime, peer %.1f x realtime\n", run + 1, oursFactors.back(),
                     peerFactors.back());
    }

    const double oursMedian = median (oursFactors);
    const double peerMedian = median (peerFactors);
    std::printf ("%s: %.1f x realtime (median of %d)\n", ours.c_str(), oursMedian, runs);
    std::printf ("%s: %.1f x realtime (median of %d)\n", peer.c_str(), peerMedian, runs);
    std::printf ("ratio ours / peer: %.2f\n", oursMedian / peerMedian);
    return 0;
}
