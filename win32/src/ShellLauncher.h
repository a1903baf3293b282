// Starts the desktop's handler for an address: xdg-open, with the address as its one argument,
// without a shell and without waiting. Finished handlers are reaped whenever the launcher runs
// or the windows' messages are read, so none is left behind as a zombie. Tests put their own
// launcher in its place.

#ifndef KESTRUNE_WIN32_SHELLLAUNCHER_H
#define KESTRUNE_WIN32_SHELLLAUNCHER_H

#include <win32/Win32Testing.h>

namespace win32
{

class ShellLauncher
{
public:
    static bool launch(const char* address);
    static void setLauncher(Launcher launcher);

    // Collects the handlers that have finished.
    static void reap();

private:
    static bool startHandler(const char* address);
};

} // namespace win32

#endif
