// Realtime factor (seconds of audio per second of CPU) of Vantorq and of a peer multiband
// compressor at their default settings, both fed the same stereo 48 kHz noise in 512-sample
// blocks through the test host; the median of several runs, and the ratio ours / peer.
//
//     vantorq_benchmark [seconds per run] [runs] [ours.so] [peer.so]

#include "ChannelBuffers.h"
#include "VstHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 512;
    constexpr int warmUpSeconds = 1;
    constexpr float noiseAmplitude = 0.5f;   // uniform in [-0.5, 0.5]: peaks at -6 dBFS

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
    }

    // Stereo noise long enough for one run, the same for every plug-in.
    vsthost::FloatBuffers makeNoise (int frames)
    {
        vsthost::FloatBuffers noise (2, frames);
        std::mt19937 generator (20240611u);
        std::uniform_real_distribution<float> distribution (-noiseAmplitude, noiseAmplitude);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                noise.channel (c)[i] = distribution (generator);

        return noise;
    }

    // Feeds the noise block by block; returns the CPU seconds the process calls took.
    double feed (vsthost::VstHost& host, vsthost::FloatBuffers& noise, vsthost::FloatBuffers& output)
    {
        float* inputs[2];
        float* outputs[2] { output.channel (0), output.channel (1) };
        const auto start = threadCpuSeconds();

        for (int offset = 0; offset + blockSize <= noise.numFrames(); offset += blockSize)
        {
            inputs[0] = noise.channel (0) + offset;
            inputs[1] = noise.channel (1) + offset;
            host.processReplacing (inputs, outputs, blockSize);
        }

        return threadCpuSeconds() - start;
    }

    // Median realtime factor over the runs; 0 when the plug-in does not load.
    double measure (const std::string& path, int seconds, int runs)
    {
        vsthost::VstHost host;

        if (! host.load (path))
        {
            std::fprintf (stderr, "cannot load %s: %s\n", path.c_str(), host.error().c_str());
            return 0.0;
        }

        host.dispatch (effOpen);
        host.prepare (sampleRate, blockSize);

        auto warmUp = makeNoise (warmUpSeconds * static_cast<int> (sampleRate));
        auto noise = makeNoise (seconds * static_cast<int> (sampleRate));
        vsthost::FloatBuffers output (2, blockSize);
        feed (host, warmUp, output);

        std::vector<double> factors;
        const auto audioSeconds = static_cast<double> ((noise.numFrames() / blockSize) * blockSize) / sampleRate;

        for (int run = 0; run < runs; ++run)
        {
            const auto cpuSeconds = feed (host, noise, output);
            factors.push_back (audioSeconds / cpuSeconds);
            std::printf ("  %-28s run %d: %8.1f x realtime\n", path.substr (path.find_last_of ('/') + 1).c_str(),
                         run + 1, factors.back());
        }

        host.suspend();
        std::sort (factors.begin(), factors.end());
        return factors[factors.size() / 2];
    }
}

int main (int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 10;
    const int runs = argc > 2 ? std::max (1, std::atoi (argv[2])) : 5;
    const std::string ours = argc > 3 ? argv[3] : VANTORQ_PLUGIN;
    const std::string peer = argc > 4 ? argv[4] : PEER_PLUGIN;

    std::printf ("%d s of stereo noise at 48 kHz in blocks of %d, median of %d runs\n", seconds, blockSize, runs);

    const auto oursFactor = measure (ours, seconds, runs);
    const auto peerFactor = measure (peer, seconds, runs);

    if (oursFactor <= 0.0 || peerFactor <= 0.0)
        return 1;

    std::printf ("Vantorq realtime factor: %.1f\n", oursFactor);
    std::printf ("peer realtime factor:    %.1f\n", peerFactor);
    std::printf ("ratio ours / peer:       %.3f (target at least 0.25)\n", oursFactor / peerFactor);
    return 0;
}
