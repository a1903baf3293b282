/*
 * Forks, runs the body in the child, and polls for the child's exit every 10 ms until the limit.
 * When the time runs out it kills the child and reaps it.
 */
#include "WatchedChild.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

WatchedChild::Outcome WatchedChild::run (const std::function<int()>& body, std::chrono::milliseconds limit)
{
    // Flushes stdio first, so output buffered before the fork is not written twice.
    std::fflush (nullptr);
    const pid_t child = fork();

    if (child == 0)
    {
        const int result = body();
        std::fflush (nullptr);
        _exit (result);
    }

    // A failed fork gives a default Outcome: not finished, exit code -1.
    if (child < 0)
        return {};

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;

    while (waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            return {};
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    if (! WIFEXITED (status))
        return {};

    return { true, WEXITSTATUS (status) };
}
