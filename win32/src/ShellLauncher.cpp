/*
 * Launches handlers through posix_spawnp and keeps their process ids in one list until waitpid
 * reports them finished. A launcher set with setLauncher replaces the spawn entirely, but reaping
 * still runs.
 */
#include "ShellLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace win32
{

namespace
{
Launcher replacement = nullptr;

std::vector<pid_t>& runningHandlers()
{
    static std::vector<pid_t> handlers;
    return handlers;
}
} // namespace

bool ShellLauncher::launch(const char* address)
{
    reap();
    // Reaping comes first on every launch, so the list never grows by more than the handlers still
    // running.
    return replacement != nullptr ? replacement(address) : startHandler(address);
}

void ShellLauncher::setLauncher(Launcher launcher)
{
    replacement = launcher;
}

void ShellLauncher::reap()
{
    std::vector<pid_t>& handlers = runningHandlers();
    // waitpid with WNOHANG answers 0 while a child still runs; a finished child answers its id and
    // is collected, and an error answers -1. Either non-zero answer drops the id.
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [](pid_t handler) { return waitpid(handler, nullptr, WNOHANG) != 0; }),
                   handlers.end());
}

bool ShellLauncher::startHandler(const char* address)
{
    char program[] = "xdg-open";
    char* const arguments[] = { program, const_cast<char*>(address), nullptr };
    pid_t handler = 0;
    // posix_spawnp searches PATH for the program and passes the environment on unchanged; on
    // failure no id is kept.
    if (posix_spawnp(&handler, program, nullptr, nullptr, arguments, environ) != 0)
        return false;
    runningHandlers().push_back(handler);
    return true;
}

} // namespace win32
