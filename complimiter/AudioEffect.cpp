/*
 * Builds the record the host sees and routes the host's calls to virtual methods. The constructor
 * fills the AEffect with static entry points and a back pointer to this object. Each entry point
 * casts that pointer back and calls the matching virtual method. The dispatcher maps version 1
 * requests to virtual operations that derived effects override, and answers 0 where it has nothing
 * to report. Sample rate and block size are kept in relaxed atomics, so one thread can set them
 * while another reads them.
 */
#include "AudioEffect.h"

#include "AEffEditor.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
    // The answer to effIdentify, which older hosts ask for.
    constexpr VstInt32 identifyAnswer = CCONST('N', 'v', 'E', 'f');
    // Stands in until the effect sets its own identity.
    constexpr VstInt32 placeholderUniqueID = CCONST('N', 'o', 'I', 'd');

    // The build stops if either atomic would need a lock, since a lock could block the thread that
    // reads it.
    static_assert(std::atomic<float>::is_always_lock_free, "sample rate must be lock-free");
    static_assert(std::atomic<VstInt32>::is_always_lock_free, "block size must be lock-free");

    AudioEffect* effectOf(AEffect* e)
    {
        // The constructor set object to this instance, so the cast gets back the effect the host
        // is calling.
        return static_cast<AudioEffect*>(e->object);
    }
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster),
      numPrograms(numPrograms),
      numParams(numParams)
{
    // The host checks the magic value to recognise the record as an effect.
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // The back pointer that every static entry point depends on; without it effectOf has no object
    // to return.
    cEffect.object = this;
    cEffect.uniqueID = placeholderUniqueID;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingClass;
}

AudioEffect::~AudioEffect()
{
    // The effect owns whatever editor setEditor stored last.
    delete editor;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        // Each request is answered only by the virtual operation it names, so a derived class
        // changes behaviour by overriding that operation rather than this switch.
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            // This ends the object's life: close runs first, then the destructor, which also
            // deletes the editor. The return value is a constant, so nothing touches the object
            // afterwards.
            delete this;
            return 1;
        case effSetProgram:
            setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            setProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetProgramName:
            getProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetParamLabel:
            getParameterLabel(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamDisplay:
            getParameterDisplay(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamName:
            getParameterName(index, static_cast<char*>(ptr));
            return 0;
        case effSetSampleRate:
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            setBlockSize(static_cast<VstInt32>(value));
            return 0;
        case effMainsChanged:
            // Zero means the effect is switched off and calls suspend; any other value calls
            // resume.
            if (value == 0)
                suspend();
            else
                resume();
            return 0;
        case effEditGetRect:
            // Without an editor the answer is 0 and the && skips the call, so ptr is left
            // untouched.
            return editor != nullptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            return editor != nullptr && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor != nullptr)
                editor->close();
            return 0;
        case effEditIdle:
            if (editor != nullptr)
                editor->idle();
            return 0;
        case effIdentify:
            return identifyAnswer;
        default:
            return 0;
    }
}

void AudioEffect::open()
{
}

void AudioEffect::close()
{
}

void AudioEffect::suspend()
{
}

void AudioEffect::resume()
{
}

void AudioEffect::setSampleRate(float newSampleRate)
{
    // The setter only stores the value; readers load it with getSampleRate.
    sampleRate.store(newSampleRate, std::memory_order_relaxed);
}

void AudioEffect::setBlockSize(VstInt32 newBlockSize)
{
    blockSize.store(newBlockSize, std::memory_order_relaxed);
}

void AudioEffect::setParameter(VstInt32, float)
{
}

float AudioEffect::getParameter(VstInt32)
{
    return 0.0f;
}

VstInt32 AudioEffect::getProgram()
{
    return curProgram;
}

void AudioEffect::setProgram(VstInt32 program)
{
    // Numbers outside 0 to numPrograms - 1 are ignored: with 4 programs, both 4 and -1 leave
    // curProgram as it was.
    if (program >= 0 && program < numPrograms)
        curProgram = program;
}

void AudioEffect::setProgramName(char*)
{
}

// These getters write an empty string into the host's buffer; overrides write the real text.
void AudioEffect::getProgramName(char* name)
{
    *name = '\0';
}

void AudioEffect::getParameterLabel(VstInt32, char* label)
{
    *label = '\0';
}

void AudioEffect::getParameterDisplay(VstInt32, char* text)
{
    *text = '\0';
}

void AudioEffect::getParameterName(VstInt32, char* text)
{
    *text = '\0';
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // The host sees effFlagsHasEditor only while an editor is held, so passing nullptr clears it.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    // Sets or clears only the bits in flag and leaves every other bit of cEffect.flags as it was.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

VstIntPtr VSTCALLBACK AudioEffect::dispatchEffClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value, void* ptr, float opt)
{
    // Each of these static entry points is what the host stores and calls; each forwards to the
    // virtual method of the same name.
    return effectOf(e)->dispatcher(opcode, index, value, ptr, opt);
}

void VSTCALLBACK AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    effectOf(e)->process(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                                    VstInt32 sampleFrames)
{
    effectOf(e)->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value)
{
    effectOf(e)->setParameter(index, value);
}

float VSTCALLBACK AudioEffect::getParameterClass(AEffect* e, VstInt32 index)
{
    return effectOf(e)->getParameter(index);
}
