/*
 * Decodes text made of a decimal byte count, a dot and characters that carry 6 bits each. The
 * count is parsed and checked against the number of characters before memory is reserved; then the
 * digits are packed in order into a zeroed block.
 */
#include "foundation/text/Base64Text.h"

#include <optional>

namespace text
{
namespace
{
constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
// More digits than this cannot be a count that any text held in memory carries.
constexpr std::size_t maxCountDigits = 12;

std::optional<std::size_t> byteCount(std::string_view digits)
{
    if (digits.empty() || digits.size() > maxCountDigits)
        return std::nullopt;
    std::size_t count = 0;
    for (const char digit : digits)
    {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        count = count * 10 + static_cast<std::size_t>(digit - '0');
    }
    return count;
}
} // namespace

bool decodeBase64Text(std::string_view text, juce::MemoryBlock& bytes, juce::String& error)
{
    const std::size_t dot = text.find('.');
    // The first dot ends the count; later dots are digits of value 0.
    const std::optional<std::size_t> count = dot == std::string_view::npos ? std::nullopt : byteCount(text.substr(0, dot));
    if (!count)
    {
        error = "Base-64 text without a byte count";
        return false;
    }
    const std::string_view characters = text.substr(dot + 1);
    // Bits are rounded up to whole characters: 4 bytes need (32 + 5) / 6 = 6. A mismatch ends
    // here, so a huge count reserves nothing.
    if ((*count * 8 + 5) / 6 != characters.size())
    {
        error = "Base-64 text of " + juce::String(characters.size()) + " characters cannot hold its byte count";
        return false;
    }
    juce::MemoryBlock decoded(*count, true);
    std::size_t bit = 0;
    for (const char c : characters)
    {
        const std::size_t digit = alphabet.find(c);
        if (digit == std::string_view::npos)
        {
            error = "Base-64 text with a character outside its alphabet";
            return false;
        }
        decoded.setBitRange(bit, 6, static_cast<int>(digit));
        bit += 6;
    }
    // Reached only when every character was decoded, so a failure leaves the caller's bytes
    // untouched.
    bytes = std::move(decoded);
    return true;
}
} // namespace text
