#pragma once

#include "AudioEffectX.h"
#include "CompLimProgram.h"
#include "GainEnvelope.h"

#include <atomic>
#include <cstdint>

// The compressor/limiter: 16 programs of 10 parameters, the host's parameter map, the names and
// identity, and the stereo block routine. The editor reads and writes the shared members below
// directly; everything that crosses threads is a single relaxed atomic.
class CompLimEffect : public AudioEffectX
{
public:
    static constexpr VstInt32 programCount = 16;
    static constexpr VstInt32 parameterCount = 10;

    explicit CompLimEffect(audioMasterCallback audioMaster);
    ~CompLimEffect() override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;

    // The block routine: meters, compresses and delivers channels 0 and 1. With `replacing` the
    // result overwrites the outputs, otherwise it is added to them. The inputs are only read: they
    // belong to the host, which may read them again after the call.
    void processStereo(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);

    CompLimProgram programs[programCount];
    // Which knob the editor drags (0 none); used only by the editor's window procedure.
    std::uint8_t dragTarget = 0;
    // The editor's pointer y at the last press or drag step; set by every press before use.
    std::int32_t lastMouseY = 0;
    std::atomic<std::int32_t> currentProgram{0};
    GainEnvelope envelope;
    // Linear threshold of the last block processed while active.
    std::atomic<float> thresholdLin;
    std::atomic<float> inputPeak{0.0f};
    std::atomic<float> outputPeak{0.0f};

private:
    CompLimProgram& current();
};
