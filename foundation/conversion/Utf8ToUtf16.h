#pragma once

#include <cstdint>

enum class Utf8ConversionResult
{
    done = 0,
    sourceExhausted = 1, // the last sequence runs past the source end
    targetExhausted = 2, // the next character did not fit; the cursors stay before it
    sourceIllegal = 3    // a sequence failed the legality test; the source cursor stays on it
};

// The Unicode consortium's reference conversion from UTF-8 to UTF-16, advancing both cursors over
// what was converted. Every sequence passes its legality test first (no overlong forms, no
// surrogates, nothing above U+10FFFF), so lenient, which would replace such code points with U+FFFD,
// never changes the result; it is kept for the callers that pass it. Code points above U+FFFF
// become surrogate pairs.
Utf8ConversionResult convertUtf8ToUtf16(const std::uint8_t*& source, const std::uint8_t* sourceEnd,
                                        char16_t*& target, char16_t* targetEnd, bool lenient);
