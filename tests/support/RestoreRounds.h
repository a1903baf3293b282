#pragma once

#include "AudioThread.h"
#include "HostCallWatchdog.h"
#include "VstHost.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vsthost
{

// One chunk a host restores, and the values its first parameters must read back once it is in.
struct ChunkRestore
{
    std::string name;
    std::vector<char> chunk;
    std::vector<float> values;
};

// The host's user-interface work between a restore and its read-back: an open editor's idle, say,
// which hands the editor what the restore and the blocks after it sent it. Empty: none.
using UserInterfaceIdle = std::function<void()>;

// Restores the chunks in turn, `rounds` times, from the calling thread while `audio` goes on
// processing: each restore lands at a random moment of a block, then the user interface idles, a
// whole block runs, the user interface idles again and the parameters are read back, all as one
// call under the watchdog. Returns the restores that read back a value more than `tolerance` away
// from theirs, each as "name@round".
std::vector<std::string> restoresLost (VstHost& host, AudioThread& audio, HostCallWatchdog& watchdog,
                                       const std::vector<ChunkRestore>& restores, int rounds, float tolerance,
                                       const UserInterfaceIdle& idle = {});

// What restores against a host that waits for its audio thread came to.
struct WaitingHostRestores
{
    std::vector<std::string> lost;   // as restoresLost names them
    bool audioStalled = false;       // the audio thread did not finish two blocks within the patience
};

// restoresLost with a host whose automation handler, whenever the plug-in calls it outside a process
// call (from the restoring thread), waits until `audio` has finished two more blocks, as a host does
// that waits for its audio thread or for a lock that thread holds. If a restore keeps the audio
// thread waiting, those blocks never come: the first wait that runs out of `patience` marks the
// audio as stalled, and the handler waits no more, so that the rounds still end.
WaitingHostRestores restoresWithAHostWaitingForItsAudio (VstHost& host, AudioThread& audio, HostCallWatchdog& watchdog,
                                                         const std::vector<ChunkRestore>& restores, int rounds,
                                                         float tolerance, std::chrono::seconds patience,
                                                         const UserInterfaceIdle& idle = {});

}
