#pragma once

#include <cstddef>

// Copies plain text into a field of `size` bytes, cut to size - 1 characters and terminated.
// Reads the source no further than the characters it copies.
void copyText(char* destination, const char* source, std::size_t size);
