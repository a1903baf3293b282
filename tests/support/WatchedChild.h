#pragma once

#include <chrono>
#include <functional>

// Runs a piece of a test in a child process under a time limit, so that a plug-in call that never
// returns fails the test instead of blocking the run. Fork before loading any plug-in: the child
// starts with the calling thread only.
//
// HostCallWatchdog serves where only a hang or a crash has to be caught: it ends the whole program.
// This is for a piece that may end its own process as an outcome to be judged, or that must leave
// the rest of the program untouched: a process without an X error handler of its own is ended by
// Xlib's default handler at the first X error, and taking that handler away changes the whole
// process. In a child, that end fails one test and the program goes on with the next.
class WatchedChild
{
public:
    struct Outcome
    {
        bool finished = false;   // false: killed at the time limit (or by a signal)
        int exitCode = -1;       // the body's result when finished
    };

    static Outcome run (const std::function<int()>& body, std::chrono::milliseconds limit);
};
