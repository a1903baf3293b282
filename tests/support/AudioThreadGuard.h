#pragma once

namespace testsupport
{

// Counts what must not happen on an audio thread: while a guard is armed, every call to malloc,
// calloc, realloc, the aligned allocators and operator new (in all its forms, which end in these),
// and every pthread_mutex_lock made on the guard's thread is counted - also the calls made inside
// a dlopen()ed plug-in. Other threads are not counted.
//
//     testsupport::AudioThreadGuard guard;
//     host.processReplacing (inputs, outputs);
//     guard.disarm();
//     EXPECT_EQ (guard.allocations(), 0);
//
// Disarm before asserting: the test framework allocates too. One guard per thread at a time.
class AudioThreadGuard
{
public:
    AudioThreadGuard();    // armed on the calling thread, counts at 0
    ~AudioThreadGuard();   // disarmed

    AudioThreadGuard (const AudioThreadGuard&) = delete;
    AudioThreadGuard& operator= (const AudioThreadGuard&) = delete;

    void disarm();

    long allocations() const;
    long locks() const;

private:
    bool armed = true;
    long allocationCount = 0;
    long lockCount = 0;
};

}
