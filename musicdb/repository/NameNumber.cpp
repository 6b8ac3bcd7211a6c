/*
 * Takes numbered names apart by their fixed prefix and suffix, so that a list of names can give
 * its largest number.
 */
#include "musicdb/repository/NameNumber.h"

#include <algorithm>
#include <limits>

std::optional<unsigned> parseNameNumber(const juce::String& name, const juce::String& prefix,
                                        const juce::String& suffix)
{
    if (!name.startsWith(prefix))
        return std::nullopt;
    const juce::String rest = name.substring(prefix.length());
    const int digits = rest.length() - rest.trimCharactersAtStart("0123456789").length();
    // With prefix "Mix (" and suffix ")", the name "Mix (12)" leaves "12)": two digits, then
    // exactly the suffix.
    if (digits == 0 || rest.substring(digits) != suffix)
        return std::nullopt;
    std::uint64_t number = 0;
    for (const auto digit : rest.substring(0, digits))
    {
        number = number * 10 + std::uint64_t(digit - '0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the run of digits
        // is.
        if (number > std::numeric_limits<unsigned>::max())
            return std::nullopt;
    }
    return static_cast<unsigned>(number);
}

unsigned largestNameNumber(const juce::StringArray& names, const juce::String& prefix, const juce::String& suffix)
{
    unsigned largest = 0;
    for (const auto& name : names)
        largest = std::max(largest, parseNameNumber(name, prefix, suffix).value_or(0));
    return largest;
}
