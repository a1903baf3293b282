#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace vsthost
{

// One call the plug-in made to the host callback, with its arguments as they arrived.
struct HostCall
{
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    void* ptr = nullptr;
    float opt = 0.0f;
    char text[64] = {};   // the query text of audioMasterCanDo (cut to 63 characters); else empty
};

}
