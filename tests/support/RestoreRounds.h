#pragma once

#include "AudioThread.h"
#include "HostCallWatchdog.h"
#include "VstHost.h"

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

// Restores the chunks in turn, `rounds` times, from the calling thread while `audio` goes on
// processing: each restore lands at a random moment of a block, then a whole block runs and the
// parameters are read back, all as one call under the watchdog. Returns the restores that read back
// a value more than `tolerance` away from theirs, each as "name@round".
std::vector<std::string> restoresLost (VstHost& host, AudioThread& audio, HostCallWatchdog& watchdog,
                                       const std::vector<ChunkRestore>& restores, int rounds, float tolerance);

}
