/*
 * Checks the guard against each allocation and lock form it counts. Each case runs alone under a
 * fresh guard and must give its exact counts. Further tests check that disarming stops counting
 * and that allocations on another thread are ignored. One test checks that calls inside a
 * dlopen()ed fixture library are counted.
 */
#include "AudioThreadGuard.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
    // The empty asm takes the pointer and clobbers memory, so the compiler cannot drop the
    // allocation or arithmetic as unused.
    void keep (const void* pointer)
    {
        asm volatile ("" : : "g"(pointer) : "memory");
    }

    // A 64-byte alignment takes operator new's aligned form wherever the default new alignment is
    // smaller.
    struct alignas (64) OverAligned
    {
        float values[16];
    };

    struct Case
    {
        const char* name;
        std::function<void()> action;
        long allocations;
        long locks;
    };

    // Under ThreadSanitizer the guard counts through the sanitizer's allocation hook, which
    // aligned_alloc and posix_memalign never call: there the guard does not see those two forms
    // (operator new with extended alignment it does see), and their cases expect no count.
#if defined(__SANITIZE_THREAD__)
    constexpr long alignedAllocations = 0;
#else
    constexpr long alignedAllocations = 1;
#endif

    const std::vector<Case>& cases()
    {
        // Static and built on first use, outside any guard, so constructing the cases'
        // std::function objects is never counted.
        static const std::vector<Case> all {
            { "malloc", [] { void* p = std::malloc (16); keep (p); std::free (p); }, 1, 0 },
            { "calloc", [] { void* p = std::calloc (4, 4); keep (p); std::free (p); }, 1, 0 },
            { "realloc", [] { void* p = std::realloc (nullptr, 16); keep (p); std::free (p); }, 1, 0 },
            { "aligned_alloc", [] { void* p = aligned_alloc (64, 128); keep (p); std::free (p); }, alignedAllocations, 0 },
            { "posix_memalign", [] { void* p = nullptr; EXPECT_EQ (posix_memalign (&p, 64, 128), 0); keep (p); std::free (p); }, alignedAllocations, 0 },
            { "new", [] { auto* p = new int (3); keep (p); delete p; }, 1, 0 },
            { "new[]", [] { auto* p = new int[8]; keep (p); delete[] p; }, 1, 0 },
            { "new nothrow", [] { auto* p = new (std::nothrow) int (3); keep (p); delete p; }, 1, 0 },
            { "new aligned", [] { auto* p = new OverAligned; keep (p); delete p; }, 1, 0 },
            { "vector growth", [] { std::vector<int> v; v.push_back (1); keep (v.data()); }, 1, 0 },
            { "std::mutex", [] { static std::mutex m; std::lock_guard<std::mutex> l (m); keep (&m); }, 0, 1 },
            { "pthread_mutex_lock", [] { static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER; pthread_mutex_lock (&m); pthread_mutex_unlock (&m); }, 0, 1 },
            { "arithmetic only", [] { float x = 1.0f; keep (&x); x = x * 2.0f; keep (&x); }, 0, 0 },
        };
        return all;
    }
}

TEST (AudioThreadGuard, CountsEachFormOfAllocationAndLockOnItsThread)
{
    for (const auto& c : cases())
    {
        testsupport::AudioThreadGuard guard;
        // Disarmed before the EXPECTs, which may allocate.
        c.action();
        guard.disarm();

        EXPECT_EQ (guard.allocations(), c.allocations) << c.name;
        EXPECT_EQ (guard.locks(), c.locks) << c.name;
    }
}

TEST (AudioThreadGuard, StopsCountingWhenDisarmed)
{
    testsupport::AudioThreadGuard guard;
    void* p = std::malloc (16);
    keep (p);
    guard.disarm();

    std::free (p);
    // Allocates after disarming, which must leave the count of 1 unchanged.
    auto later = std::make_unique<std::vector<int>> (10);
    keep (later.get());

    EXPECT_EQ (guard.allocations(), 1);
}

TEST (AudioThreadGuard, IgnoresOtherThreads)
{
    std::atomic<int> step { 0 };
    std::thread other ([&step]
    {
        // Waits for step 1, which is set only after the guard is armed, and sets step 2 once done,
        // so its allocation falls inside the armed window.
        while (step.load() == 0)
            std::this_thread::yield();

        auto p = std::make_unique<std::vector<int>> (100);
        keep (p.get());
        step.store (2);
    });

    testsupport::AudioThreadGuard guard;
    step.store (1);

    // Spinning with yield keeps this thread from allocating while it waits.
    while (step.load() != 2)
        std::this_thread::yield();

    guard.disarm();
    other.join();

    EXPECT_EQ (guard.allocations(), 0);
}

TEST (AudioThreadGuard, CountsInsideADlopenedLibrary)
{
    // RTLD_NOW resolves the library's symbols at load, before any guard is armed.
    void* library = dlopen (GUARD_FIXTURE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();

    struct LibraryCase
    {
        const char* symbol;
        long allocations;
        long locks;
    };

    for (const auto& c : { LibraryCase { "allocateMallocInLibrary", 1, 0 },
                           LibraryCase { "allocateNewInLibrary", 2, 0 },
                           LibraryCase { "lockInLibrary", 0, 1 } })
    {
        auto* function = reinterpret_cast<void (*)()> (dlsym (library, c.symbol));
        ASSERT_NE (function, nullptr) << c.symbol;
        function();   // first call: static initialisation and lazy binding happen outside the guard

        testsupport::AudioThreadGuard guard;
        function();
        guard.disarm();

        EXPECT_EQ (guard.allocations(), c.allocations) << c.symbol;
        EXPECT_EQ (guard.locks(), c.locks) << c.symbol;
    }

    // Closed only after every case has run.
    dlclose (library);
}
