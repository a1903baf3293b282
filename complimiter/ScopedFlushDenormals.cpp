#include "ScopedFlushDenormals.h"

#include <xmmintrin.h>

namespace
{
    // SSE control bits: flush results to zero (bit 15), treat denormal operands as zero (bit 6).
    constexpr unsigned int flushToZero = 0x8000;
    constexpr unsigned int denormalsAreZero = 0x0040;
}

ScopedFlushDenormals::ScopedFlushDenormals()
    : savedMode(_mm_getcsr())
{
    _mm_setcsr(savedMode | flushToZero | denormalsAreZero);
}

ScopedFlushDenormals::~ScopedFlushDenormals()
{
    _mm_setcsr(savedMode);
}
