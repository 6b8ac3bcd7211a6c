#pragma once

// Digests of floating-point output are recorded from the normal build. Code instrumented by the
// address or thread sanitizer is compiled into other instruction sequences that may round
// differently, so there a test checks what it can besides the digest.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool recordedDigestsApply = false;
#else
inline constexpr bool recordedDigestsApply = true;
#endif
