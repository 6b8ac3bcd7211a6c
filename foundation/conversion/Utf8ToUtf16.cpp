/*
 * Converts one whole UTF-8 sequence at a time: length from the lead byte, bounds check, legality
 * check, decoding, then writing one or two UTF-16 units. Both cursors move only after every check
 * has passed, so on an early return they stand at the start of the sequence that was not
 * converted.
 */
#include "foundation/conversion/Utf8ToUtf16.h"

namespace
{
// How many bytes follow a lead byte, as the reference table has it (up to the old 6-byte forms).
int trailingByteCount(std::uint8_t lead)
{
    // A stray continuation byte (0x80 to 0xBF) also counts as length 1 here; isLegalUtf8 rejects
    // it later.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}

bool isContinuation(std::uint8_t byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// The bounds of the second byte that rule out overlong forms, surrogates and code points above U+10FFFF.
bool isLegalSecondByte(std::uint8_t lead, std::uint8_t second)
{
    switch (lead)
    {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return isContinuation(second);
    }
}

bool isLegalUtf8(const std::uint8_t* sequence, int length)
{
    const std::uint8_t lead = sequence[0];
    // Lead bytes 0xC0 and 0xC1 could only begin overlong two-byte forms, and those above 0xF4
    // would exceed U+10FFFF.
    if (length > 4 || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4)
        return false;
    if (length >= 2 && !isLegalSecondByte(lead, sequence[1]))
        return false;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(sequence[i]))
            return false;
    return true;
}

// Expects a sequence that passed isLegalUtf8, as leadMask has entries for lengths 1 to 4 only. E2
// 82 AC gives 0x2 from the lead byte, then 0x82, then 0x20AC, the euro sign.
char32_t decodeLegalSequence(const std::uint8_t* sequence, int length)
{
    static constexpr std::uint8_t leadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = sequence[0] & leadMask[length - 1];
    for (int i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
    return codePoint;
}
} // namespace

Utf8ConversionResult convertUtf8ToUtf16(const std::uint8_t*& source, const std::uint8_t* sourceEnd,
                                        char16_t*& target, char16_t* targetEnd, bool)
{
    while (source < sourceEnd)
    {
        const int length = trailingByteCount(*source) + 1;
        // Checked before legality, since isLegalUtf8 reads all length bytes. A cut-off sequence is
        // therefore reported as exhausted even if the bytes present are illegal.
        if (length > sourceEnd - source)
            return Utf8ConversionResult::sourceExhausted;
        if (!isLegalUtf8(source, length))
            return Utf8ConversionResult::sourceIllegal;
        const char32_t codePoint = decodeLegalSequence(source, length);
        const int unitsNeeded = codePoint > 0xFFFF ? 2 : 1;
        if (unitsNeeded > targetEnd - target)
            return Utf8ConversionResult::targetExhausted;
        // U+1F600 minus 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its low ten bits
        // 0x200 give 0xDE00.
        if (unitsNeeded == 2)
        {
            *target++ = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            *target++ = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
        {
            *target++ = static_cast<char16_t>(codePoint);
        }
        source += length;
    }
    return Utf8ConversionResult::done;
}
