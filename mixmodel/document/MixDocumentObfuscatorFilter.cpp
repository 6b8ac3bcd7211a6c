/*
 * XORs a byte stream piece by piece. The key index lives in the object, so the result does not
 * depend on how the input is split, and a second run from the same start index restores the bytes.
 */
#include "mixmodel/document/MixDocumentObfuscatorFilter.h"

#include <algorithm>

namespace
{
// 17 letters and digits, then the zero byte that index 17 selects.
constexpr char scramblingKey[] = "Vq7Kx2RmZ9tLp4WcH";
static_assert(sizeof scramblingKey == 18);
constexpr unsigned highestKeyIndex = 17;
} // namespace

MixDocumentObfuscatorFilter::MixDocumentObfuscatorFilter(unsigned startIndex)
    : keyIndex(startIndex % (highestKeyIndex + 1))
{
}

bool MixDocumentObfuscatorFilter::filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin,
                                         char* destinationEnd, bool flush)
{
    const auto count = std::min(sourceEnd - sourceBegin, destinationEnd - destinationBegin);
    for (const char* end = sourceBegin + count; sourceBegin != end; ++sourceBegin, ++destinationBegin)
    {
        // From 5 the index runs 7, 9 and on to 17; then 19 exceeds 17, and 17 - 16 gives 1.
        keyIndex = keyIndex + 2 > highestKeyIndex ? keyIndex - 16 : keyIndex + 2;
        *destinationBegin = static_cast<char>(*sourceBegin ^ scramblingKey[keyIndex]);
    }
    return !(flush && sourceBegin == sourceEnd);
}
