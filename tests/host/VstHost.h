#pragma once

#include "ChannelBuffers.h"
#include "EditorWindow.h"
#include "HostCallLog.h"
#include "RgbImage.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vsthost
{

// What a string request wrote into a buffer of the size the test chose.
struct TextAnswer
{
    VstIntPtr answer = 0;       // the dispatcher's return value
    std::string text;           // the buffer up to its first NUL
    std::size_t written = 0;    // one past the last byte the plug-in changed; 0 when it wrote nothing
    bool overran = false;       // it wrote past the buffer's size (caught in a guard zone behind it)
};

// A small VST 2 host for tests: loads one plug-in library, answers and records its host callbacks,
// and drives its dispatcher, parameters, process calls and editor.
//
// Callbacks may arrive on any thread; the answers and the record take no lock and allocate nothing,
// so process calls can run under an allocation guard.
class VstHost
{
public:
    static constexpr std::size_t defaultTextBufferSize = 256;
    static constexpr VstInt32 defaultBlockSize = 512;

    VstHost();
    ~VstHost();   // closes the editor, sends effClose and unloads the library

    VstHost (const VstHost&) = delete;
    VstHost& operator= (const VstHost&) = delete;

    //==============================================================================================
    // Host answers. Besides the two set here: audioMasterGetTime (timeInfo()), audioMasterCurrentId
    // (the effect's uniqueID), audioMasterGetSampleRate and audioMasterGetBlockSize (as last set,
    // 44100 and 512 before), audioMasterCanDo (1 for "sizeWindow" and "sendVstTimeInfo", else 0),
    // audioMasterGetVendorString / GetProductString ("Kestrune", "Kestrune Test Host"),
    // audioMasterGetVendorVersion (1), audioMasterGetLanguage (English), audioMasterGetAutomationState
    // (off), audioMasterSizeWindow (1; the window takes the size at the next idleEditor), and 1 for
    // audioMasterAutomate, BeginEdit, EndEdit and UpdateDisplay. Everything else answers 0.

    // Answer to audioMasterVersion; kVstVersion (2400) unless set. 0 makes a plug-in refuse to load.
    void setVersionAnswer (VstIntPtr answer);

    // Fixed answer to audioMasterGetCurrentProcessLevel. With -1 (the default) the host answers
    // kVstProcessLevelRealtime inside a process call and kVstProcessLevelUser elsewhere.
    void setProcessLevel (VstInt32 level);

    // Runs on every audioMasterAutomate the plug-in makes outside a process call, on the thread that
    // makes it, before the host answers: a host that does work of its own there, or waits. Null (the
    // default) runs nothing; the handler must live until it is replaced.
    void setAutomationHandler (const std::function<void()>* handler);

    // The record audioMasterGetTime hands out. samplePos (and ppqPos) advance with every process
    // call; sampleRate follows setSampleRate.
    VstTimeInfo& timeInfo();

    //==============================================================================================
    // Loading

    // dlopen()s the library, finds "VSTPluginMain", else "main", and calls it with the host
    // callback. false, with error() telling why, for a file that is not a loadable library, a library
    // with neither entry point, an entry point that returns null, or a record without the VST magic.
    bool load (const std::string& path);

    const std::string& error() const;
    AEffect* effect() const;                 // null until loaded and after close()
    const std::string& entryPoint() const;   // "VSTPluginMain" or "main"

    // Every host callback made by the plug-in, from the entry point call on.
    HostCallLog& callLog();

    //==============================================================================================
    // Dispatcher

    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                        float opt = 0.0f);

    // effClose; the effect record is gone afterwards. Returns the plug-in's answer.
    VstIntPtr close();

    void setSampleRate (float sampleRate);   // effSetSampleRate
    void setBlockSize (VstInt32 blockSize);  // effSetBlockSize
    void resume();                           // effMainsChanged 1
    void suspend();                          // effMainsChanged 0
    void prepare (float sampleRate, VstInt32 blockSize);   // the three above, in that order

    // A string request (effGetParamName, effGetProgramNameIndexed, effGetVendorString, ...) into a
    // buffer of bufferSize bytes; index and value are passed as given.
    TextAnswer text (VstInt32 opcode, VstInt32 index = 0, std::size_t bufferSize = defaultTextBufferSize,
                     VstIntPtr value = 0);

    std::string effectName();
    std::string vendorString();
    std::string productString();
    std::string programName();
    std::string paramName (VstInt32 index);
    std::string paramLabel (VstInt32 index);
    std::string paramDisplay (VstInt32 index);

    VstIntPtr setProgram (VstInt32 program);                 // effSetProgram
    VstIntPtr getProgram();                                  // effGetProgram
    VstIntPtr setProgramName (const std::string& name);      // effSetProgramName
    VstIntPtr canDo (const std::string& query);              // effCanDo

    // effGetChunk / effSetChunk (presetOnly: index 1, one program instead of the bank).
    std::vector<char> getChunk (bool presetOnly = false);
    VstIntPtr setChunk (const std::vector<char>& data, bool presetOnly = false);

    // effEditGetRect; false when the plug-in answers 0 or hands back no rectangle.
    bool editorRect (ERect& rect);

    //==============================================================================================
    // Parameters

    void setParameter (VstInt32 index, float value);
    float getParameter (VstInt32 index);

    //==============================================================================================
    // Processing: with the test's channel pointers, or with ChannelBuffers (frames: the shorter
    // of the two). false when the plug-in has no such entry point.

    bool processReplacing (float** inputs, float** outputs, VstInt32 frames);
    bool process (float** inputs, float** outputs, VstInt32 frames);   // accumulating
    bool processDoubleReplacing (double** inputs, double** outputs, VstInt32 frames);

    bool processReplacing (FloatBuffers& inputs, FloatBuffers& outputs);
    bool process (FloatBuffers& inputs, FloatBuffers& outputs);
    bool processDoubleReplacing (DoubleBuffers& inputs, DoubleBuffers& outputs);

    //==============================================================================================
    // Editor, in an X11 parent window on the display named by DISPLAY

    // effEditGetRect, a parent window of that size, effEditOpen with the window id, then the window
    // takes the size effEditGetRect reports after opening. false with error() on failure.
    bool openEditor();

    // Calls effEditIdle about every 10 ms for the given time, handles the host's X events and
    // applies the sizes the plug-in asked for with audioMasterSizeWindow.
    void idleEditor (int milliseconds = 200);

    RgbImage captureEditor();

    // The editor's picture once it has settled: captures it, idles it and captures it again, until
    // it has painted (more than one colour) and two captures in a row are the same. Each idle spell
    // lasts as long as the editor has been open (100 ms at least), so it grows with the editor's
    // own pace: an editor whose first paint changes its layout shows that first picture until its
    // next paint, for about as long as it took to show it at all, longer in a sanitizer build or on
    // a loaded machine. Empty when no two captures agree within the timeout.
    RgbImage captureSettledEditor (std::chrono::milliseconds timeout);
    bool saveEditorPng (const std::string& path);

    // effEditClose, then the parent window is destroyed.
    void closeEditor();

    bool editorOpen() const;
    EditorWindow& editorWindow();

private:
    friend struct CallbackSlots;

    // The host callback's work; reached through the callback the plug-in was given.
    VstIntPtr answerCallback (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt);
    void advanceTime (VstInt32 frames);
    void applyRequestedSize();

    void* library = nullptr;
    AEffect* plugin = nullptr;
    int callbackSlot = -1;
    std::string lastError;
    std::string entryName;

    HostCallLog log;
    VstTimeInfo time {};
    std::atomic<VstIntPtr> versionAnswer { kVstVersion };
    std::atomic<VstInt32> processLevel { -1 };
    std::atomic<const std::function<void()>*> automationHandler { nullptr };
    std::atomic<VstInt32> blockSize { defaultBlockSize };
    std::atomic<std::uint64_t> requestedSize { 0 };   // width << 32 | height, 0 when none

    EditorWindow window;
    bool editorIsOpen = false;
    std::chrono::steady_clock::time_point editorOpenedAt;   // when effEditOpen was sent
};

}
