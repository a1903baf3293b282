#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Names the host call in progress whenever the program cannot go on inside it: a call that does not
// return within the time limit, an exception that escapes the plug-in, a fatal signal or a
// sanitizer report. It prints the call to stderr and ends the program with a failure, so that a
// hang or a crash in a test log always says which call it was.
//
//     HostCallWatchdog watchdog (std::chrono::seconds (10));
//     watchdog.run ("effSetChunk (13 bytes)", [&] { return host.setChunk (chunk); });
//
// One watchdog at a time per process; calls run one at a time.
class HostCallWatchdog
{
public:
    explicit HostCallWatchdog (std::chrono::seconds limit);
    ~HostCallWatchdog();

    HostCallWatchdog (const HostCallWatchdog&) = delete;
    HostCallWatchdog& operator= (const HostCallWatchdog&) = delete;

    template <typename Call>
    auto run (const std::string& description, Call&& call) -> decltype (call())
    {
        begin (description);

        try
        {
            if constexpr (std::is_void_v<decltype (call())>)
            {
                call();
                end();
            }
            else
            {
                auto result = call();
                end();
                return result;
            }
        }
        catch (...)
        {
            fail ("an exception escaped from the plug-in in");
        }
    }

private:
    void begin (const std::string& description);
    void end();
    void watch();
    [[noreturn]] void fail (const char* what);

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool inCall = false;
    unsigned long callNumber = 0;
    std::chrono::steady_clock::time_point started;
    std::thread watcher;
};
