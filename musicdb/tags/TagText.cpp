#include "musicdb/tags/TagText.h"

#include "plugins/common/ITag.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace tl
{
namespace
{
// Bytes up to the first zero, at most length of them.
int terminatedLength(const char* bytes, int length)
{
    const void* zero = std::memchr(bytes, 0, size_t(length));
    return zero == nullptr ? length : int(static_cast<const char*>(zero) - bytes);
}

juce::String latin1(const char* bytes, int count)
{
    juce::String text;
    text.preallocateBytes(size_t(count) * 2);
    for (int i = 0; i < count; ++i)
        text += juce::juce_wchar(static_cast<unsigned char>(bytes[i]));
    return text;
}

// Without a character cut off at the end (a text truncated by its writer), when that is all that
// makes the bytes invalid.
int withoutCutCharacter(const char* bytes, int count)
{
    constexpr int longestTail = 3;
    for (int cut = 1; cut <= longestTail && cut < count; ++cut)
        if (juce::CharPointer_UTF8::isValidString(bytes, count - cut))
            return count - cut;
    return count;
}

// 8-bit text: UTF-8, else Latin-1 when latin1Fallback is set.
juce::String eightBitText(const char* bytes, int count, bool latin1Fallback)
{
    if (!juce::CharPointer_UTF8::isValidString(bytes, count))
    {
        if (latin1Fallback)
            return latin1(bytes, count);
        count = withoutCutCharacter(bytes, count);
    }
    // The copy ends in a zero, so a sequence still broken cannot make the decoder read past it.
    const std::string terminated(bytes, size_t(count));
    return juce::String(juce::CharPointer_UTF8(terminated.c_str()));
}

// Little-endian units up to the first zero unit, at most count of them; JUCE joins surrogate pairs.
juce::String utf16Text(const unsigned char* bytes, int count)
{
    std::vector<juce::CharPointer_UTF16::CharType> units;
    for (int i = 0; i < count; ++i)
    {
        const auto unit = juce::CharPointer_UTF16::CharType(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    units.push_back(0);
    return juce::String(juce::CharPointer_UTF16(units.data()));
}
// Moves past leading blanks and a sign; true for a minus.
bool skipBlanksAndSign(juce::String::CharPointerType& c)
{
    while (c.isWhitespace())
        ++c;
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;
    return negative;
}
} // namespace

DecodedTagText decodeTagText(int encoding, const void* data, int length)
{
    DecodedTagText result;
    if (data == nullptr || length <= 0)
        return result;
    const auto* bytes = static_cast<const char*>(data);
    switch (encoding)
    {
    case quellor::tagEncodingCodePage:
    case quellor::tagEncodingCodePageAlt:
    case quellor::tagEncodingUtf8:
    {
        const int count = terminatedLength(bytes, length);
        result.text = eightBitText(bytes, count, encoding != quellor::tagEncodingUtf8);
        result.nextByte = count + 1;
        break;
    }
    case quellor::tagEncodingUtf16:
        result.text = utf16Text(reinterpret_cast<const unsigned char*>(bytes), length);
        break;
    default:
        break;
    }
    result.text = result.text.trim();
    return result;
}

int leadingInteger(const juce::String& text)
{
    auto c = text.getCharPointer();
    const bool negative = skipBlanksAndSign(c);
    long long value = 0;
    for (; c.isDigit(); ++c)
        value = std::min(value * 10 + (*c - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        return int(-value);
    return int(std::min(value, static_cast<long long>(INT_MAX)));
}

double leadingDecimal(const juce::String& text)
{
    auto c = text.getCharPointer();
    const bool negative = skipBlanksAndSign(c);
    double value = 0.0;
    for (; c.isDigit(); ++c)
        value = value * 10.0 + (*c - '0');
    if (*c == '.')
        for (double scale = 0.1; (++c).isDigit(); scale *= 0.1)
            value += (*c - '0') * scale;
    return negative ? -value : value;
}
} // namespace tl
