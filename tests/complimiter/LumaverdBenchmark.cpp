// Realtime factor of Lumaverd against a peer compressor, both loaded through the test host and fed
// the same stereo 48 kHz noise in 512-sample blocks. Run by hand; prints each plug-in's seconds of
// audio per second of CPU and the ratio ours / peer, median of several runs.
//
//     lumaverd_benchmark [peer library] [seconds per run] [runs]

#include "VstHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 512;
    constexpr double warmUpSeconds = 1.0;
    constexpr float noiseLevel = 0.5f;           // uniform noise in -0.5..0.5: about -15 dBFS RMS
    constexpr float peerThresholdValue = 0.25f;  // well below the noise on the peer's threshold scale

    // Reads the CPU time of the calling thread alone, so other threads and time spent descheduled
    // do not count toward the plug-in.
    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    // The same noise for every plug-in and run.
    std::vector<float> makeNoise(std::size_t samples, std::uint32_t seed)
    {
        // Uses xorshift with shifts 13, 17 and 5. state / 2^32 lies in [0, 1), so each sample
        // spans -0.5..0.5 at noiseLevel 0.5, and the same seed gives the same sequence.
        std::vector<float> noise(samples);
        std::uint32_t state = seed;
        for (float& sample : noise)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            sample = noiseLevel * (static_cast<float>(state) / 4294967296.0f * 2.0f - 1.0f);
        }
        return noise;
    }

    // isPeer decides whether the parameter named Threshold is set after loading.
    struct Plugin
    {
        std::string label;
        std::string path;
        bool isPeer;
    };

    // Sets the peer's parameter named "Threshold" and tells what it reads.
    void setPeerThreshold(vsthost::VstHost& host)
    {
        // Matches by the parameter's name and sets only the first match.
        for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        {
            if (host.paramName(i) == "Threshold")
            {
                host.setParameter(i, peerThresholdValue);
                std::printf("  peer threshold: %s %s\n", host.paramDisplay(i).c_str(), host.paramLabel(i).c_str());
                return;
            }
        }
        std::printf("  peer has no parameter named Threshold\n");
    }

    // One run: warm-up, then the timed blocks; returns the realtime factor.
    double realtimeFactor(const Plugin& plugin, const std::vector<float> (&noise)[2], double seconds, bool verbose)
    {
        // Uses a fresh host per run, so each run starts from a newly loaded and opened plug-in.
        vsthost::VstHost host;
        if (!host.load(plugin.path))
        {
            std::fprintf(stderr, "%s: %s\n", plugin.label.c_str(), host.error().c_str());
            // A plug-in that fails to load ends the whole benchmark with status 1.
            std::exit(1);
        }
        host.dispatch(effOpen);
        host.prepare(sampleRate, blockSize);
        // Both branches set the same Threshold; only the verbose branch, used on the first run,
        // prints how the peer displays it.
        if (plugin.isPeer && verbose)
            setPeerThreshold(host);
        else if (plugin.isPeer)
            for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
                if (host.paramName(i) == "Threshold")
                    host.setParameter(i, peerThresholdValue);

        vsthost::FloatBuffers in(host.effect()->numInputs, blockSize), out(host.effect()->numOutputs, blockSize);
        // Counts whole blocks in the noise: 480000 frames / 512 gives 937, and the half block at
        // the end is never read. Block n reads noise block n mod 937.
        const std::size_t blocksInNoise = noise[0].size() / blockSize;
        // At 48 kHz the warm-up is 93 blocks (93.75 truncated), and 20 s gives 1875 timed blocks.
        const int warmUpBlocks = static_cast<int>(warmUpSeconds * sampleRate / blockSize);
        const int timedBlocks = static_cast<int>(seconds * sampleRate / blockSize);

        double cpu = 0.0;
        double outputEnergy = 0.0;
        for (int n = 0; n < warmUpBlocks + timedBlocks; ++n)
        {
            const std::size_t offset = (static_cast<std::size_t>(n) % blocksInNoise) * blockSize;
            for (int ch = 0; ch < in.numChannels(); ++ch)
                std::copy_n(noise[ch < 2 ? ch : 0].data() + offset, blockSize, in.channel(ch));

            // Only the processing call is timed; filling buffers and summing energy stay outside
            // the measurement.
            const double start = threadCpuSeconds();
            host.processReplacing(in.data(), out.data(), blockSize);
            const double end = threadCpuSeconds();

            // Warm-up blocks are processed but count toward neither CPU time nor output energy.
            if (n >= warmUpBlocks)
            {
                cpu += end - start;
                for (int i = 0; i < blockSize; ++i)
                    outputEnergy += static_cast<double>(out.channel(0)[i]) * out.channel(0)[i];
            }
        }
        if (verbose)
            std::printf("  %s output RMS %.4f\n", plugin.label.c_str(),
                        std::sqrt(outputEnergy / (static_cast<double>(timedBlocks) * blockSize)));
        // Divides seconds of audio processed by CPU seconds; for example, 1875 blocks (20 s of
        // audio) in 0.1 s of CPU gives 200.
        return static_cast<double>(timedBlocks) * blockSize / sampleRate / cpu;
    }

    // Takes a copy, so sorting leaves the caller's vector unchanged. For an even count it answers
    // the upper of the two middle values, e.g. index 2 of 4.
    double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
}

int main(int argc, char** argv)
{
    // Arguments come in order: peer library, seconds per run, runs. Each missing argument falls
    // back to its default.
    const std::string peerPath = argc > 1 ? argv[1] : "/usr/lib/vst/ZamCompX2-vst.so";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    // Makes 10 seconds of noise, 480000 frames per channel, which longer runs reuse cyclically.
    const std::size_t noiseFrames = static_cast<std::size_t>(10 * sampleRate);
    // Different seeds keep the left and right channels from being identical.
    const std::vector<float> noise[2] = {makeNoise(noiseFrames, 0x1234567u), makeNoise(noiseFrames, 0x89abcdefu)};

    const Plugin ours {"Lumaverd", LUMAVERD_LIBRARY, false};
    const Plugin peer {"peer", peerPath, true};

    std::printf("stereo noise at 48 kHz, blocks of %d, %.0f s per run after %.0f s warm-up, %d runs\n",
                blockSize, seconds, warmUpSeconds, runs);
    std::vector<double> oursFactors, peerFactors, ratios;
    for (int run = 0; run < runs; ++run)
    {
        // Only the first run prints the peer threshold and the output RMS.
        const bool verbose = run == 0;
        // Ours and the peer alternate within each run, so both see similar machine conditions.
        const double o = realtimeFactor(ours, noise, seconds, verbose);
        const double p = realtimeFactor(peer, noise, seconds, verbose);
        oursFactors.push_back(o);
        peerFactors.push_back(p);
        // Records the ratio per run and takes its median separately, rather than dividing the two
        // medians.
        ratios.push_back(o / p);
        std::printf("run %d: Lumaverd %.0fx, peer %.0fx, ratio %.2f\n", run + 1, o, p, o / p);
    }
    std::printf("median: Lumaverd %.0fx realtime, peer (%s) %.0fx realtime, ratio ours / peer %.2f\n",
                median(oursFactors), peerPath.c_str(), median(peerFactors), median(ratios));
    return 0;
}
