// Allocates and locks from inside a shared library: one call per form the guard counts.

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
    void keep (const void* pointer)
    {
        asm volatile ("" : : "g"(pointer) : "memory");
    }
}

extern "C" __attribute__ ((visibility ("default"))) void allocateMallocInLibrary()
{
    void* p = std::malloc (64);
    keep (p);
    std::free (p);
}

extern "C" __attribute__ ((visibility ("default"))) void allocateNewInLibrary()
{
    auto values = std::make_unique<std::vector<int>> (100, 1);
    keep (values->data());
}

extern "C" __attribute__ ((visibility ("default"))) void lockInLibrary()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock (mutex);
    keep (&mutex);
}
