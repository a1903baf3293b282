#pragma once

#include <array>
#include <string>
#include <vector>

// A fixed stereo input through a Lumaverd library under a table of settings, played the way a host
// plays it: blocks of changing length, replacing and accumulating calls in turn. The input is made
// with integer and basic float arithmetic only, so that every build makes the same samples. The
// x86_64 and the i386 build each render it in a process of their own, and the outputs are compared.
class ComparisonRun
{
public:
    struct Setting
    {
        const char* name;
        std::array<float, 10> parameters; // host parameter order
        bool softClip;
    };

    static const std::array<Setting, 5> settings;
    static constexpr int framesPerSetting = 3 * 44100;

    // Every setting in turn, each with a freshly loaded effect: left and right output interleaved,
    // framesPerSetting frames per setting. false, with error() telling why, when the library does
    // not load.
    bool render(const std::string& library);

    const std::vector<float>& samples() const { return output; }
    // Per sample, what the process call added the effect's output to: 0 for the replacing call.
    const std::vector<float>& accumulatedOnto() const { return bases; }
    const std::string& error() const { return lastError; }

private:
    std::vector<float> output;
    std::vector<float> bases;
    std::string lastError;
};
