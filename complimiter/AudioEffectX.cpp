/*
 * Extends the base dispatcher with the version 2 requests. Each named request goes to a virtual
 * method whose default answer is written here. Any request not listed falls through to the base
 * dispatcher. Key requests reach the editor with the key and modifiers decoded from the request's
 * value and float.
 */
#include "AudioEffectX.h"

#include "AEffEditor.h"

namespace
{
    // The interface version this layer answers to effGetVstVersion.
    constexpr VstInt32 vstVersion = 2200;

    // The modifier keys of a key event arrive as a float; any other request may carry any float
    // there, so only values a byte can hold are converted.
    unsigned char modifierKeys(float opt)
    {
        // 3.0 gives 3, while -1, 300 and NaN fail a test and give 0.
        return opt >= 0.0f && opt <= 255.0f ? static_cast<unsigned char>(opt) : 0;
    }
}

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams)
{
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // These are worked out for every request, although only the key and text cases read them. The
    // cast keeps only the low byte of value.
    char* const text = static_cast<char*>(ptr);
    const auto virtualKey = static_cast<unsigned char>(value);
    const auto modifiers = modifierKeys(opt);

    switch (opcode)
    {
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effGetNumProgramCategories:
            return getNumCategories();
        case effGetProgramNameIndexed:
            // The host sends the category in value and the program in index, and they are passed
            // in the order getProgramNameIndexed declares.
            return getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
        case effConnectInput:
        case effConnectOutput:
            // Every connect report is accepted with 1.
            return 1;
        case effGetPlugCategory:
            return getPlugCategory();
        case effSetBlockSizeAndSampleRate:
            setBlockSizeAndSampleRate(static_cast<VstInt32>(value), opt);
            return 1;
        case effGetEffectName:
            return getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            return getVendorString(text) ? 1 : 0;
        case effGetProductString:
            return getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effCanDo:
            return canDo(text);
        case effKeysRequired:
            return keysRequired() ? 1 : 0;
        case effGetVstVersion:
            return getVstVersion();
        case effEditKeyDown:
            // Without an editor the answer is 0, while the editor's own default is -1.
            return editor != nullptr ? editor->onKeyDown(index, virtualKey, modifiers) : 0;
        case effEditKeyUp:
            return editor != nullptr ? editor->onKeyUp(index, virtualKey, modifiers) : 0;
        case effSetEditKnobMode:
            return editor != nullptr && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        case effGetCurrentMidiProgram:
            return getCurrentMidiProgram(index);
        default:
            // Version 1 requests and unknown ones go to the base class, which answers 0 for any it
            // does not list.
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::canParameterBeAutomated(VstInt32)
{
    return true;
}

VstInt32 AudioEffectX::getNumCategories()
{
    return 1;
}

bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*)
{
    return false;
}

VstPlugCategory AudioEffectX::getPlugCategory()
{
    return kPlugCategUnknown;
}

void AudioEffectX::setBlockSizeAndSampleRate(VstInt32 newBlockSize, float newSampleRate)
{
    // This goes through the virtual setters, so an override of either one also sees this combined
    // request.
    setBlockSize(newBlockSize);
    setSampleRate(newSampleRate);
}

bool AudioEffectX::getEffectName(char*)
{
    return false;
}

bool AudioEffectX::getVendorString(char*)
{
    return false;
}

bool AudioEffectX::getProductString(char*)
{
    return false;
}

VstInt32 AudioEffectX::getVendorVersion()
{
    return 0;
}

VstInt32 AudioEffectX::canDo(char*)
{
    return 0;
}

bool AudioEffectX::keysRequired()
{
    return true;
}

VstInt32 AudioEffectX::getVstVersion()
{
    return vstVersion;
}

VstInt32 AudioEffectX::getCurrentMidiProgram(VstInt32)
{
    // The default answers -1 for every channel.
    return -1;
}
