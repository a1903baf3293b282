/*
 * Runs chunk restores while an audio thread plays, and collects the restores whose parameters did
 * not read back. restoresLost times each restore and its read-back as one watchdog call. The
 * second function installs an automation handler that waits on the audio thread, runs
 * restoresLost, and removes the handler before its waiting function goes out of scope.
 */
#include "RestoreRounds.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace vsthost
{

namespace
{
    bool readsBack (const std::vector<float>& values, const std::vector<float>& expected, float tolerance)
    {
        // Compares only the first expected.size() values. values always has that length, because
        // the read-back below reads exactly that many parameters.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (std::abs (values[i] - expected[i]) > tolerance)
                return false;

        return true;
    }
}

std::vector<std::string> restoresLost (VstHost& host, AudioThread& audio, HostCallWatchdog& watchdog,
                                       const std::vector<ChunkRestore>& restores, int rounds, float tolerance,
                                       const UserInterfaceIdle& idle)
{
    const auto idleOnce = [&idle] {
        if (idle)
            idle();
    };

    std::vector<std::string> lost;

    for (int round = 0; round < rounds; ++round)
    {
        for (const auto& restore : restores)
        {
            // For a restore named bright in round 2, this gives "effSetChunk (bright) in round 2
            // while blocks run, and the next block", and a lost read-back is listed as "bright@2".
            const auto description = "effSetChunk (" + restore.name + ") in round " + std::to_string (round)
                                   + " while blocks run, and the next block";
            const auto values = watchdog.run (description, [&] {
                audio.pauseForPartOfABlock();
                host.setChunk (restore.chunk);
                idleOnce();
                audio.waitForNextBlock();
                idleOnce();

                std::vector<float> readBack;
                for (std::size_t i = 0; i < restore.values.size(); ++i)
                    readBack.push_back (host.getParameter (static_cast<VstInt32> (i)));
                return readBack;
            });

            if (! readsBack (values, restore.values, tolerance))
                lost.push_back (restore.name + "@" + std::to_string (round));
        }
    }

    return lost;
}

WaitingHostRestores restoresWithAHostWaitingForItsAudio (VstHost& host, AudioThread& audio, HostCallWatchdog& watchdog,
                                                         const std::vector<ChunkRestore>& restores, int rounds,
                                                         float tolerance, std::chrono::seconds patience,
                                                         const UserInterfaceIdle& idle)
{
    std::atomic<bool> stalled { false };
    const std::function<void()> waitForTwoBlocks = [&] {
        // Once one wait runs out, stalled stays true and later calls return at once, so a stalled
        // audio thread costs the patience only once.
        if (! stalled.load() && ! audio.waitForMoreBlocks (2, patience))
            stalled.store (true);
    };

    host.setAutomationHandler (&waitForTwoBlocks);
    auto lost = restoresLost (host, audio, watchdog, restores, rounds, tolerance, idle);
    // Removed before returning, since the handler points at waitForTwoBlocks in this stack frame.
    host.setAutomationHandler (nullptr);

    return { std::move (lost), stalled.load() };
}

}
