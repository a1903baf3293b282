#pragma once

#include <atomic>

// One program: its name and its ten normalised parameter values in storage order. The values
// are read by the audio thread while the host and the editor write them.
struct CompLimProgram
{
    // Storage slots of `value`; the host numbers the parameters in another order.
    enum Slot
    {
        threshold,
        ratio,
        attack,
        release,
        active,
        limiter,
        output,
        softclip,
        depth,
        autoMakeUp,
        numSlots
    };

    static constexpr int nameSize = 32;

    // Names the program "Default" and gives every slot its default value.
    void setDefaults();

    char name[nameSize] = {};
    std::atomic<float> value[numSlots] = {};
};

static_assert(std::atomic<float>::is_always_lock_free, "program values must be lock-free");
