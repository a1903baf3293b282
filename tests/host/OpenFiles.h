#pragma once

#include <cstddef>

namespace vsthost
{
    // The descriptors this process holds open now: a plug-in that leaves a connection or a file
    // behind shows up as one more.
    std::size_t openFileCount();
}
