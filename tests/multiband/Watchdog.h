#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message when what runs during the watchdog's life has not finished
// within the time given: a call that never returns fails its test instead of stopping the suite.
class Watchdog
{
public:
    Watchdog (std::chrono::seconds limit, std::string what);
    ~Watchdog();

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    void watch (std::chrono::seconds limit, const std::string& what);

    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    std::thread thread;
};
