#pragma once

#include "AudioEffect.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

// The 2.x extension of the base layer: answers the extended dispatcher requests with default
// behaviour and forwards the named ones to virtual operations.
class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    virtual bool canParameterBeAutomated(VstInt32 index);
    virtual VstInt32 getNumCategories();
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
    virtual VstPlugCategory getPlugCategory();
    virtual void setBlockSizeAndSampleRate(VstInt32 newBlockSize, float newSampleRate);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual VstInt32 getVendorVersion();
    virtual VstInt32 canDo(char* text);
    virtual bool keysRequired();
    virtual VstInt32 getVstVersion();
    virtual VstInt32 getCurrentMidiProgram(VstInt32 channel);
};
