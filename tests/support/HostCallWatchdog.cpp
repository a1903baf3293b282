/*
 * Names the host call a test is in when the program ends during or after it. begin and end, called
 * by run on the calling thread, set the call's description, number and start time under the mutex.
 * A watcher thread sleeps until a call begins, then waits until that call's deadline, and ends the
 * program unless the call has ended or another has begun. The death report reads the same static
 * buffer from a signal handler or a sanitizer callback.
 */
#include "HostCallWatchdog.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define WATCHDOG_UNDER_SANITIZER 1
 #include <sanitizer/common_interface_defs.h>
#else
 #define WATCHDOG_UNDER_SANITIZER 0
#endif

namespace
{
    // The call in progress or the last one, readable from a signal handler: a fixed buffer, written
    // only between calls.
    constexpr std::size_t descriptionCapacity = 512;
    char currentCall[descriptionCapacity] = {};
    volatile sig_atomic_t callRunning = 0;

    // Uses the raw write call in a loop rather than stdio, because it runs inside signal handlers.
    // A short write resumes after the bytes already written, and an error or a zero-byte write
    // gives up.
    void writeError (const char* text)
    {
        auto length = std::strlen (text);

        while (length > 0)
        {
            const auto written = ::write (STDERR_FILENO, text, length);

            if (written <= 0)
                return;

            text += written;
            length -= (std::size_t) written;
        }
    }

    void printCall (const char* what)
    {
        writeError ("\n*** ");
        writeError (what);
        writeError (" host call: ");
        writeError (currentCall);
        writeError ("\n");
    }

    // Damage a plug-in did inside a call (heap corruption) can end the program after it returned.
    void reportDeath()
    {
        // An empty buffer means no call has begun, so nothing is printed. callRunning tells a
        // death inside a call from one after it.
        if (currentCall[0] != 0)
            printCall (callRunning != 0 ? "the program died in" : "the program died after the last");
    }

#if ! WATCHDOG_UNDER_SANITIZER
    // Restores the default action and raises the signal again, so the process still ends by that
    // signal.
    void reportFatalSignal (int signal)
    {
        reportDeath();
        ::signal (signal, SIG_DFL);
        ::raise (signal);
    }
#endif

    // The sanitizers print their report and then call back; without one, the fatal signals do.
    // UndefinedBehaviorSanitizer beside AddressSanitizer is a runtime library of its own, with its
    // own callback.
    void installDeathReport()
    {
#if WATCHDOG_UNDER_SANITIZER
        __sanitizer_set_death_callback (reportDeath);

        // RTLD_NOLOAD only finds the library if it is already loaded. When the library or its
        // symbol is absent, only the first callback is set.
        if (void* undefinedBehaviour = dlopen ("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD))
            if (auto* setCallback = reinterpret_cast<void (*) (void (*)())> (dlsym (undefinedBehaviour, "__sanitizer_set_death_callback")))
                setCallback (reportDeath);
#else
        for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
            ::signal (signal, reportFatalSignal);
#endif
    }
}

HostCallWatchdog::HostCallWatchdog (std::chrono::seconds callLimit)
    : limit (callLimit)
{
    installDeathReport();
    watcher = std::thread ([this] { watch(); });
}

HostCallWatchdog::~HostCallWatchdog()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }

    changed.notify_all();
    watcher.join();
}

void HostCallWatchdog::begin (const std::string& description)
{
    std::lock_guard<std::mutex> lock (mutex);
    std::snprintf (currentCall, sizeof (currentCall), "%s", description.c_str());
    callRunning = 1;
    inCall = true;
    // The number lets the watcher tell a new call from the one it is timing, even when the old
    // call ended and a new one began before the watcher woke.
    ++callNumber;
    started = std::chrono::steady_clock::now();
    changed.notify_all();
}

void HostCallWatchdog::end()
{
    std::lock_guard<std::mutex> lock (mutex);
    inCall = false;
    callRunning = 0;
}

void HostCallWatchdog::fail (const char* what)
{
    printCall (what);
    ::_exit (1);
}

void HostCallWatchdog::watch()
{
    std::unique_lock<std::mutex> lock (mutex);

    while (! stopping)
    {
        if (! inCall)
        {
            changed.wait (lock);
            continue;
        }

        const auto watched = callNumber;
        const auto deadline = started + limit;

        if (changed.wait_until (lock, deadline, [&] { return stopping || ! inCall || callNumber != watched; }))
            continue;

        char what[64];
        std::snprintf (what, sizeof (what), "no return within %lld s from", (long long) limit.count());
        fail (what);
    }
}
