#pragma once

#include <chrono>
#include <functional>

// Runs a piece of a test in a child process under a time limit, so that a plug-in call that never
// returns fails the test instead of blocking the run. Fork before loading any plug-in: the child
// starts with the calling thread only.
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
