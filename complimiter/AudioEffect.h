/*
 * Declares the base class a plug-in derives from. It owns the AEffect record the host holds, a
 * pointer to its editor, and the program, parameter and audio settings. It offers a virtual
 * operation for each request the base dispatcher handles. The private static functions are the
 * ones stored in the record, and a derived class must supply process and processReplacing.
 */
#pragma once

#include <pluginterfaces/vst2.x/aeffect.h>

#include <atomic>

class AEffEditor;

// Base of a VST 2 effect: owns the effect record the host sees, answers the 1.0 dispatcher
// requests with default behaviour and forwards the host's entry points to virtual operations.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    // Copying is not allowed: the record's object field points at this instance, and two copies
    // would both delete the same editor.
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open();
    virtual void close();
    virtual void suspend();
    virtual void resume();
    virtual void setSampleRate(float newSampleRate);
    virtual void setBlockSize(VstInt32 newBlockSize);

    virtual void setParameter(VstInt32 index, float value);
    virtual float getParameter(VstInt32 index);
    // Accumulating call: the result is added to the outputs.
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    // Replacing call: the result overwrites the outputs.
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;

    virtual VstInt32 getProgram();
    virtual void setProgram(VstInt32 program);
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);

    // This is the pointer handed to the host. The record lives inside this object, so the pointer
    // is valid until effClose deletes the object.
    AEffect* getAeffect() { return &cEffect; }
    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    VstInt32 getBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
    AEffEditor* getEditor() const { return editor; }

    // Takes ownership of the editor and tells the host there is one.
    void setEditor(AEffEditor* newEditor);
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
    void canMono(bool state) { setFlag(effFlagsCanMono, state); }

protected:
    // The record is value-initialised, so flags and every field the constructor leaves out start
    // at zero.
    AEffect cEffect{};
    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    // 44100 and 1024 hold until the host sends its own values.
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<VstInt32> blockSize{1024};
    VstInt32 numPrograms;
    VstInt32 numParams;
    // setProgram keeps this in the range 0 to numPrograms - 1.
    VstInt32 curProgram = 0;

private:
    void setFlag(VstInt32 flag, bool state);

    // The constructor stores these in cEffect; each one finds the instance through the record's
    // object field.
    static VstIntPtr VSTCALLBACK dispatchEffClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                                  VstIntPtr value, void* ptr, float opt);
    static void VSTCALLBACK processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void VSTCALLBACK processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                                  VstInt32 sampleFrames);
    static void VSTCALLBACK setParameterClass(AEffect* e, VstInt32 index, float value);
    static float VSTCALLBACK getParameterClass(AEffect* e, VstInt32 index);
};
