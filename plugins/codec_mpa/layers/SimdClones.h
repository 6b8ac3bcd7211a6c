#pragma once

// Marks a function to be compiled once per listed instruction set, the best one that the processor has
// picked when the module loads; flatten compiles its callees into each version. The resolver runs
// before the thread sanitizer's run-time is up, so the instrumented build keeps the one default version.
#if defined(__SANITIZE_THREAD__)
#define VANTRELLE_SIMD_CLONES(...)
#else
#define VANTRELLE_SIMD_CLONES(...) __attribute__((flatten, target_clones(__VA_ARGS__)))
#endif
