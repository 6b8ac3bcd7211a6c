/*
 * Sets two bits in the calling thread's SSE control register and keeps the others, such as the
 * rounding mode.
 */
#include "foundation/osal/DenormalFlush.h"

#include <xmmintrin.h>

namespace
{
constexpr unsigned denormalsAreZero = 1u << 6;
constexpr unsigned flushToZero = 1u << 15;
} // namespace

void enableDenormalFlush()
{
    const unsigned control = _mm_getcsr();
    if ((control & flushToZero) != 0)
        return;
    _mm_setcsr(control | flushToZero | denormalsAreZero);
}
