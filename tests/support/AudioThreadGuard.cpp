#include "AudioThreadGuard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// Allocations are counted in one of two ways:
// - In a plain build, the allocation functions below replace the C library's for the whole process:
//   the test executable exports them (see the link options of this library), so every shared
//   library, a dlopen()ed plug-in included, binds to them. They forward to the C library's own entry
//   points. operator new reaches them through malloc and aligned_alloc.
// - Under AddressSanitizer or ThreadSanitizer the sanitizer owns the allocator, and replacing malloc
//   stops the program at start. There the sanitizer's allocation hook counts instead. It sees every
//   allocation under AddressSanitizer; ThreadSanitizer does not call it for aligned_alloc and
//   posix_memalign, so there the guard misses those two forms.
// pthread_mutex_lock is replaced in both: it forwards to the next definition, the C library's or
// the sanitizer's own, so the sanitizer keeps seeing every lock.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KESTRUNE_SANITIZER_ALLOCATOR 1
#else
 #define KESTRUNE_SANITIZER_ALLOCATOR 0
#endif

extern "C"
{
#if KESTRUNE_SANITIZER_ALLOCATOR
    int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                   void (*freeHook) (const volatile void*));
#else
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* ptr, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
#endif
}

namespace
{
    struct ThreadCounts
    {
        bool armed;
        long allocations;
        long locks;
    };

    // Constant-initialised, static TLS: reading it never allocates.
    thread_local ThreadCounts counts __attribute__ ((tls_model ("initial-exec"))) = { false, 0, 0 };

    inline void countAllocation() noexcept
    {
        if (counts.armed)
            ++counts.allocations;
    }

#if KESTRUNE_SANITIZER_ALLOCATOR
    void countAllocationHook (const volatile void*, std::size_t) noexcept
    {
        countAllocation();
    }

    void ignoreFree (const volatile void*) noexcept {}

    // Installed before main, before any test arms a guard.
    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (countAllocationHook, ignoreFree);
#else
    bool isPowerOfTwo (std::size_t value)
    {
        return value != 0 && (value & (value - 1)) == 0;
    }
#endif

    using MutexLock = int (*) (pthread_mutex_t*);
    std::atomic<MutexLock> realMutexLock { nullptr };
}

extern "C"
{
#if ! KESTRUNE_SANITIZER_ALLOCATOR
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* ptr, std::size_t size)
    {
        countAllocation();
        return __libc_realloc (ptr, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        countAllocation();

        if (! isPowerOfTwo (alignment) || alignment % sizeof (void*) != 0)
            return EINVAL;

        void* memory = __libc_memalign (alignment, size);

        if (memory == nullptr)
            return ENOMEM;

        *result = memory;
        return 0;
    }
#endif

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (counts.armed)
            ++counts.locks;

        auto lock = realMutexLock.load (std::memory_order_relaxed);

        if (lock == nullptr)
        {
            lock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
            realMutexLock.store (lock, std::memory_order_relaxed);
        }

        return lock (mutex);
    }
}

namespace testsupport
{

AudioThreadGuard::AudioThreadGuard()
{
    counts = { true, 0, 0 };
}

AudioThreadGuard::~AudioThreadGuard()
{
    disarm();
}

void AudioThreadGuard::disarm()
{
    if (! armed)
        return;

    counts.armed = false;
    allocationCount = counts.allocations;
    lockCount = counts.locks;
    armed = false;
}

long AudioThreadGuard::allocations() const
{
    return armed ? counts.allocations : allocationCount;
}

long AudioThreadGuard::locks() const
{
    return armed ? counts.locks : lockCount;
}

}
