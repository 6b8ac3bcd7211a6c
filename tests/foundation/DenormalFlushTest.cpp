/*
 * Shows that enableDenormalFlush changes the floating-point control word of the calling thread,
 * and that it leaves a word alone which already flushes. Both tests work on a thread of their own.
 */
#include "foundation/osal/DenormalFlush.h"

#include <gtest/gtest.h>

#include <thread>
#include <xmmintrin.h>

namespace
{
// Bit 15 of the SSE control word flushes denormal results to zero, bit 6 treats denormal inputs as
// zero.
constexpr unsigned flushBits = (1u << 15) | (1u << 6);

float multiply(float a, float b)
{
    // volatile forces the multiplication to run time; a folded constant would ignore the control
    // word.
    volatile float x = a;
    volatile float y = b;
    return x * y;
}

// Runs body on a fresh thread so that this process's own control word stays untouched.
template <typename Body>
void onOwnThread(Body body)
{
    std::thread(body).join();
}
} // namespace

TEST(DenormalFlush, FlushesDenormalResultsAndInputsOnTheCallingThread)
{
    onOwnThread([] {
        // Cleared first, as a new thread may inherit set bits.
        _mm_setcsr(_mm_getcsr() & ~flushBits);
        ASSERT_NE(multiply(1e-38f, 1e-3f), 0.0f);
        enableDenormalFlush();
        EXPECT_EQ(_mm_getcsr() & flushBits, flushBits);
        EXPECT_EQ(multiply(1e-38f, 1e-3f), 0.0f);
        // The true product, 1e-31, is a normal number, so zero can come from the input alone.
        EXPECT_EQ(multiply(1e-41f, 1e10f), 0.0f) << "denormal inputs count as zero";
    });
}

TEST(DenormalFlush, ThreadThatAlreadyFlushesIsLeftAlone)
{
    onOwnThread([] {
        enableDenormalFlush();
        const unsigned once = _mm_getcsr();
        enableDenormalFlush();
        EXPECT_EQ(_mm_getcsr(), once);

        // With bit 15 set and bit 6 clear the word must stay as it is: flushing results is enough
        // to count as already set.
        _mm_setcsr((_mm_getcsr() & ~flushBits) | (1u << 15));
        const unsigned flushOnly = _mm_getcsr();
        enableDenormalFlush();
        EXPECT_EQ(_mm_getcsr(), flushOnly);
    });
}
