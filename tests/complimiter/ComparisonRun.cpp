/*
 * Renders the comparison signal through the effect once per entry of the settings table, loading
 * the library afresh each time so no state carries over between settings. A new InputSignal per
 * setting replays the same seeded noise and square wave under the envelope. The signal is fed in
 * blocks whose sizes cycle through blockSizes, alternating replacing and accumulating calls.
 * Output is appended interleaved, and bases records per sample what the accumulating call added
 * onto.
 */
#include "ComparisonRun.h"

#include "VstHost.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
    constexpr float sampleRate = 44100.0f;
    constexpr int maxBlockSize = 4096;
    // Cycle of block sizes, including a single frame, odd lengths and the full prepared size. The
    // cycle has six entries and calls alternate by block parity, so 512, 333 and 64 always go to
    // the replacing call and 1, 4096 and 7 to the accumulating one.
    constexpr int blockSizes[] = {512, 1, 333, maxBlockSize, 64, 7};
    // The output buffer is filled with this before each accumulating call, so adding onto a
    // non-zero base gets exercised.
    constexpr float accumulatingBase = 0.25f;

    // A loudness ramp up to 1.6 and back down over the first seven eighths, then a tail at
    // denormal level, which the block routine's denormal flush turns into silence.
    float envelope(int frame)
    {
        constexpr int rise = ComparisonRun::framesPerSetting / 2;
        // Multiplying before dividing keeps 3/8 from truncating to zero. 132300 * 3 / 8 gives
        // 49612, so the ramp rises over 66150 frames, falls over 49612 and leaves 16538 tail
        // frames.
        constexpr int fall = ComparisonRun::framesPerSetting * 3 / 8;
        if (frame < rise)
            return 1.6f * static_cast<float>(frame) / static_cast<float>(rise);
        if (frame < rise + fall)
            return 1.6f * static_cast<float>(rise + fall - frame) / static_cast<float>(fall);
        return 1e-39f;
    }

    // Left: white noise. Right: a square wave of 100 frames' period with half as much noise on it.
    class InputSignal
    {
    public:
        void next(int frame, float& left, float& right)
        {
            const float gain = envelope(frame);
            const float square = (frame / 50) % 2 == 0 ? 0.5f : -0.5f;
            left = gain * noise();
            right = gain * (square + 0.5f * noise());
        }

    private:
        // -1 .. 1 from a linear congruential generator, exactly representable.
        float noise()
        {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float's mantissa and the divisor is 2^23, so the result is
            // exact: 0 maps to -1 and 16777215 to just under 1.
            return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        }

        std::uint32_t state = 12345u;
    };
}

// Settings in host parameter order: threshold, ratio, limiter, attack, release, depth, output,
// active, auto make-up, soft clip.
const std::array<ComparisonRun::Setting, 5> ComparisonRun::settings = {{
    {"default program", {0.5f, 0.5f, 0.0f, 0.18f, 0.23f, 0.0f, 0.63f, 1.0f, 0.0f, 1.0f}, true},
    {"limiter, auto make-up, fast", {0.3f, 0.5f, 1.0f, 0.0f, 0.05f, 0.0f, 0.63f, 1.0f, 1.0f, 1.0f}, true},
    {"hard ratio, depth, no soft clip", {0.2f, 1.0f, 0.0f, 0.4f, 0.6f, 0.6f, 0.9f, 1.0f, 0.0f, 0.0f}, false},
    {"gentle, loud output, no soft clip", {0.8f, 0.1f, 0.0f, 1.0f, 1.0f, 0.2f, 1.0f, 1.0f, 0.0f, 0.0f}, false},
    {"inactive", {0.5f, 0.5f, 0.0f, 0.18f, 0.23f, 0.0f, 0.63f, 0.0f, 0.0f, 1.0f}, false},
}};

bool ComparisonRun::render(const std::string& library)
{
    const std::size_t total = static_cast<std::size_t>(settings.size()) * framesPerSetting * 2;
    output.clear();
    output.reserve(total);
    bases.clear();
    bases.reserve(total);

    for (const Setting& setting : settings)
    {
        vsthost::VstHost host;
        if (!host.load(library))
        {
            lastError = host.error();
            return false;
        }
        host.prepare(sampleRate, maxBlockSize);
        for (int p = 0; p < static_cast<int>(setting.parameters.size()); ++p)
            host.setParameter(p, setting.parameters[static_cast<std::size_t>(p)]);

        // A new generator per setting starts from the same seed, so every setting sees identical
        // input.
        InputSignal input;
        vsthost::FloatBuffers in(2, maxBlockSize), out(2, maxBlockSize);
        int frame = 0;
        for (int block = 0; frame < framesPerSetting; ++block)
        {
            // The last block is cut to what remains: 26 full cycles of 5013 frames leave 1962,
            // taken as 512, 1, 333 and then 1116 instead of 4096.
            const int size = std::min(blockSizes[block % std::size(blockSizes)], framesPerSetting - frame);
            for (int i = 0; i < size; ++i)
                input.next(frame + i, in.channel(0)[i], in.channel(1)[i]);

            const bool replacing = block % 2 == 0;
            if (replacing)
                host.processReplacing(in.data(), out.data(), size);
            else
            {
                // The whole buffer is filled because the accumulating call adds onto whatever is
                // already there.
                out.fill(accumulatingBase);
                host.process(in.data(), out.data(), size);
            }

            for (int i = 0; i < size; ++i)
            {
                output.push_back(out.channel(0)[i]);
                output.push_back(out.channel(1)[i]);
            }
            bases.insert(bases.end(), 2 * static_cast<std::size_t>(size), replacing ? 0.0f : accumulatingBase);
            frame += size;
        }
    }
    return true;
}
