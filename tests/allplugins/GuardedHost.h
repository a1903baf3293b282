#pragma once

#include "HostCallWatchdog.h"

#include "VstHost.h"

#include <string>
#include <vector>

// The test host with every call to the plug-in run under the watchdog and described the way the
// test log shows it. It also drives the editor the way a host does, one step at a time, including a
// parent window that disappears before the editor is closed, and fails the test on any X error
// the plug-in causes.
class GuardedHost
{
public:
    GuardedHost (HostCallWatchdog& watchdog, const std::string& libraryName);
    ~GuardedHost();   // closes the editor and the plug-in

    GuardedHost (const GuardedHost&) = delete;
    GuardedHost& operator= (const GuardedHost&) = delete;

    bool load (const std::string& path);   // false: see error()
    const std::string& error() const;

    int numParameters() const;
    bool hasChunks() const;                // effFlagsProgramChunks
    VstInt32 blockSize() const;            // as last announced

    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    void setSampleRate (float sampleRate);
    void setBlockSize (VstInt32 size);
    void resume();
    void suspend();

    void setParameter (VstInt32 index, float value);
    float getParameter (VstInt32 index);
    VstIntPtr string2Parameter (VstInt32 index, const std::string& text);

    std::vector<char> getChunk();
    VstIntPtr setChunk (const std::vector<char>& chunk, const std::string& what);

    // processReplacing of frames (at most the buffers' length); what names the samples in the log.
    void process (vsthost::FloatBuffers& inputs, vsthost::FloatBuffers& outputs, int frames, const std::string& what);

    bool openEditor();
    void idleEditor (int times);
    void closeEditor();
    void destroyEditorParent();   // the window manager closed the host's window; the editor is still open
    bool editorOpen() const;

private:
    template <typename Call>
    auto guarded (const std::string& description, Call&& call) -> decltype (call());

    HostCallWatchdog& watchdog;
    const std::string name;
    vsthost::VstHost host;
    VstInt32 announcedBlockSize = vsthost::VstHost::defaultBlockSize;
    bool editorIsOpen = false;
};
