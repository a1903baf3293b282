/*
 * Counts this process's open descriptors as the entries of /proc/self/fd, which is Linux-specific.
 */
#include "OpenFiles.h"

#include <filesystem>
#include <iterator>

namespace vsthost
{
    std::size_t openFileCount()
    {
        return static_cast<std::size_t> (std::distance (std::filesystem::directory_iterator ("/proc/self/fd"),
                                                        std::filesystem::directory_iterator()));
    }
}
