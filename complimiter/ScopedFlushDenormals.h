#pragma once

// Flushes denormal numbers to zero, in results and in operands, for its lifetime and gives the
// caller's floating-point mode back when it ends.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals();
    ~ScopedFlushDenormals();

    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    unsigned int savedMode;
};
