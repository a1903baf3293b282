// VST 2 plug-in interface, core part: the effect record, its entry points and the basic opcodes.
//
// Declarations only, built-in types only, no includes: this header may be included inside a
// namespace. The numbers and record layouts are the ones VST 2 hosts and plug-ins exchange.

#ifndef KESTRUNE_VST2_AEFFECT_H
#define KESTRUNE_VST2_AEFFECT_H

#if defined(_WIN32)
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

// Four characters packed into one 32-bit integer, the first in the most significant byte.
#define CCONST(a, b, c, d) \
    ((((int) (a)) << 24) | (((int) (b)) << 16) | (((int) (c)) << 8) | (((int) (d)) << 0))

// Interface version a 2.4 plug-in answers to effGetVstVersion and a 2.4 host to audioMasterVersion.
#define kVstVersion 2400

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;
typedef __INTPTR_TYPE__ VstIntPtr;

#pragma pack(push, 8)

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                         VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// The library's entry point (exported as "VSTPluginMain", older plug-ins as "main").
typedef AEffect* (VSTCALLBACK* VstPluginMainProc) (audioMasterCallback audioMaster);

enum
{
    kEffectMagic = 0x56737450 // 'VstP'
};

struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;             // accumulating process call (deprecated in 2.4)
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsHasClip            = 1 << 1,
    effFlagsHasVu              = 1 << 2,
    effFlagsCanMono            = 1 << 3,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsExtIsAsync         = 1 << 10,
    effFlagsExtHasBuffer       = 1 << 11,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Dispatcher opcodes, host to plug-in (1.0 set).
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,               // 1
    effSetProgram,          // 2
    effGetProgram,          // 3
    effSetProgramName,      // 4
    effGetProgramName,      // 5
    effGetParamLabel,       // 6
    effGetParamDisplay,     // 7
    effGetParamName,        // 8
    effGetVu,               // 9
    effSetSampleRate,       // 10
    effSetBlockSize,        // 11
    effMainsChanged,        // 12
    effEditGetRect,         // 13
    effEditOpen,            // 14
    effEditClose,           // 15
    effEditDraw,            // 16
    effEditMouse,           // 17
    effEditKey,             // 18
    effEditIdle,            // 19
    effEditTop,             // 20
    effEditSleep,           // 21
    effIdentify,            // 22
    effGetChunk,            // 23
    effSetChunk,            // 24
    effNumOpcodes           // 25
};

// Host callback opcodes, plug-in to host (1.0 set).
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,     // 1
    audioMasterCurrentId,   // 2
    audioMasterIdle,        // 3
    audioMasterPinConnected // 4
};

// Lengths of the text buffers, without the terminating NUL.
enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#pragma pack(pop)

#endif
