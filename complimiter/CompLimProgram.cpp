/*
 * Gives a program its starting state: the name "Default" and, slot by slot, the values in the
 * table below.
 */
#include "CompLimProgram.h"

#include "TextCopy.h"

namespace
{
    // One value per storage slot, in Slot order, which is not the host's parameter order.
    constexpr float defaultValues[CompLimProgram::numSlots] = {
        0.5f,  // threshold
        0.5f,  // ratio
        0.18f, // attack
        0.23f, // release
        1.0f,  // active
        0.0f,  // limiter
        0.63f, // output
        1.0f,  // softclip
        0.0f,  // depth
        0.0f   // autoMakeUp
    };
}

void CompLimProgram::setDefaults()
{
    copyText(name, "Default", nameSize);
    for (int slot = 0; slot < numSlots; ++slot)
        value[slot].store(defaultValues[slot], std::memory_order_relaxed);
}
