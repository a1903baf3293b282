#include "CompLimEffect.h"

#include "BlockQuantities.h"
#include "CompLimEditor.h"
#include "PeakMeter.h"
#include "ScopedFlushDenormals.h"
#include "SoftClip.h"
#include "TextCopy.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
    constexpr VstInt32 uniqueID = CCONST('K', 's', 'L', 'm');
    constexpr char effectName[] = "Lumaverd";
    constexpr char vendorName[] = "Kestrune";

    // The default program's linear threshold, shown until the first active block sets its own.
    constexpr float initialThresholdLin = 0.26f;

    // Program names handed to the host fit the interface's program-name buffer.
    constexpr int hostProgramNameSize = kVstMaxProgNameLen;

    // Host parameter index to storage slot, and the names the host sees, in host order.
    constexpr CompLimProgram::Slot slotOfParameter[CompLimEffect::parameterCount] = {
        CompLimProgram::threshold, CompLimProgram::ratio, CompLimProgram::limiter,
        CompLimProgram::attack,    CompLimProgram::release, CompLimProgram::depth,
        CompLimProgram::output,    CompLimProgram::active, CompLimProgram::autoMakeUp,
        CompLimProgram::softclip};

    constexpr const char* parameterNames[CompLimEffect::parameterCount] = {
        "Threshold", "Ratio", "Limiter", "Attack", "Release",
        "Depth",     "Output", "Active", "Auto",   "Softclip"};

    constexpr std::size_t longestParameterName = sizeof("Threshold");

    bool isParameter(VstInt32 index)
    {
        return index >= 0 && index < CompLimEffect::parameterCount;
    }

    bool isProgram(VstInt32 program)
    {
        return program >= 0 && program < CompLimEffect::programCount;
    }

    static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the program number must be lock-free");

    // The block routine works through a block in pieces of this many frames, on a copy of the
    // inputs, so that it never writes the host's input buffers.
    constexpr VstInt32 pieceFrames = 256;
    static_assert(pieceFrames % softClipGroupSize == 0, "pieces must soft-clip as whole blocks do");

    // Linked peak detector, gain computer, attack/release smoothing and output gain, in place on
    // one piece; returns the gain after its last sample.
    float compress(const BlockQuantities& q, float gain, float* left, float* right, VstInt32 frames)
    {
        for (VstInt32 i = 0; i < frames; ++i)
        {
            const float xl = left[i];
            const float xr = right[i];
            const float level = std::fabs(xl) > std::fabs(xr) ? std::fabs(xl) : std::fabs(xr);

            const float target = level > q.threshold
                                     ? ((q.threshold + (level - q.threshold) * q.slope) / level) * q.depthFactor
                                     : 1.0f;
            const float coefficient = target < gain ? q.attackCoeff : q.releaseCoeff;
            const float smoothed =
                static_cast<float>((1.0 - coefficient) * target + static_cast<double>(coefficient) * gain);
            // An infinite sample or a value far outside its range would leave a gain that never
            // comes back; such a step keeps the gain as it was.
            if (std::isfinite(smoothed))
                gain = smoothed;

            left[i] = static_cast<float>(static_cast<double>(xl) * gain * q.outputGain);
            right[i] = static_cast<float>(static_cast<double>(xr) * gain * q.outputGain);
        }
        return gain;
    }

    // Hands one processed piece to the host's outputs: overwriting them, or added to them.
    void deliver(const float* left, const float* right, float* outLeft, float* outRight, VstInt32 frames,
                 bool replacing)
    {
        if (replacing)
        {
            for (VstInt32 i = 0; i < frames; ++i)
            {
                outLeft[i] = left[i];
                outRight[i] = right[i];
            }
        }
        else
        {
            for (VstInt32 i = 0; i < frames; ++i)
            {
                outLeft[i] += left[i];
                outRight[i] += right[i];
            }
        }
    }
}

CompLimEffect::CompLimEffect(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, programCount, parameterCount),
      thresholdLin(initialThresholdLin)
{
    setProgram(0);
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    canMono(true);
    setUniqueID(uniqueID);

    // Without an editor object the effect works on, and the host sees no editor.
    setEditor(new (std::nothrow) CompLimEditor(this));

    for (CompLimProgram& program : programs)
        program.setDefaults();
}

CompLimEffect::~CompLimEffect() = default;

CompLimProgram& CompLimEffect::current()
{
    return programs[currentProgram.load(std::memory_order_relaxed)];
}

// A value that is no number or an infinite one (damaged automation, a damaged project) would be
// answered back to the host and saved with the project; the parameter keeps its value instead.
void CompLimEffect::setParameter(VstInt32 index, float value)
{
    if (isParameter(index) && std::isfinite(value))
        current().value[slotOfParameter[index]].store(value, std::memory_order_relaxed);
}

float CompLimEffect::getParameter(VstInt32 index)
{
    if (!isParameter(index))
        return 0.0f;
    return current().value[slotOfParameter[index]].load(std::memory_order_relaxed);
}

void CompLimEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    processStereo(inputs, outputs, sampleFrames, false);
}

void CompLimEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    processStereo(inputs, outputs, sampleFrames, true);
}

VstInt32 CompLimEffect::getProgram()
{
    return currentProgram.load(std::memory_order_relaxed);
}

void CompLimEffect::setProgram(VstInt32 program)
{
    if (isProgram(program))
        currentProgram.store(program, std::memory_order_relaxed);
}

void CompLimEffect::setProgramName(char* name)
{
    copyText(current().name, name, CompLimProgram::nameSize);
}

void CompLimEffect::getProgramName(char* name)
{
    copyText(name, current().name, hostProgramNameSize);
}

void CompLimEffect::getParameterLabel(VstInt32, char* label)
{
    label[0] = '\0';
}

void CompLimEffect::getParameterDisplay(VstInt32 index, char* text)
{
    CompLimEffect::getParameterLabel(index, text);
}

void CompLimEffect::getParameterName(VstInt32 index, char* text)
{
    if (isParameter(index))
        copyText(text, parameterNames[index], longestParameterName);
}

bool CompLimEffect::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    if (!isProgram(index))
        return false;
    copyText(text, programs[index].name, hostProgramNameSize);
    return true;
}

bool CompLimEffect::getEffectName(char* name)
{
    copyText(name, effectName, sizeof(effectName));
    return true;
}

bool CompLimEffect::getVendorString(char* text)
{
    copyText(text, vendorName, sizeof(vendorName));
    return true;
}

bool CompLimEffect::getProductString(char* text)
{
    return CompLimEffect::getEffectName(text);
}

// Per piece: input meter, copy, compress and soft clip (while active), output meter, delivery.
// Every input sample of a piece is read before any output of it is written, so outputs that are
// the inputs work too. The program's values are read once per block.
void CompLimEffect::processStereo(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing)
{
    const ScopedFlushDenormals flushDenormals;

    const CompLimProgram& program = current();
    const bool active = program.value[CompLimProgram::active].load(std::memory_order_relaxed) != 0.0f;
    const bool clipping = program.value[CompLimProgram::softclip].load(std::memory_order_relaxed) != 0.0f;
    const BlockQuantities q(program, getSampleRate());
    if (active)
        thresholdLin.store(q.threshold, std::memory_order_relaxed);

    float inPeak = inputPeak.load(std::memory_order_relaxed);
    float outPeak = outputPeak.load(std::memory_order_relaxed);
    float gain = envelope.gain.load(std::memory_order_relaxed);
    float left[pieceFrames];
    float right[pieceFrames];
    // Each piece takes at most what remains of the block, and the start moves on by that piece, so
    // it never passes sampleFrames, however long the block.
    for (VstInt32 start = 0, frames = 0; start < sampleFrames; start += frames)
    {
        frames = std::min(pieceFrames, sampleFrames - start);
        const float* const inLeft = inputs[0] + start;
        const float* const inRight = inputs[1] + start;

        inPeak = followPeaks(inPeak, inLeft, inRight, frames);
        std::copy(inLeft, inLeft + frames, left);
        std::copy(inRight, inRight + frames, right);
        if (active)
        {
            gain = compress(q, gain, left, right, frames);
            if (clipping)
            {
                softClip(left, frames);
                softClip(right, frames);
            }
        }
        outPeak = followPeaks(outPeak, left, right, frames);
        deliver(left, right, outputs[0] + start, outputs[1] + start, frames, replacing);
    }

    inputPeak.store(inPeak, std::memory_order_relaxed);
    outputPeak.store(outPeak, std::memory_order_relaxed);
    if (active)
        envelope.gain.store(gain, std::memory_order_relaxed);
}
