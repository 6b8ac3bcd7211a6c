#include "foundation/files/UniqueChildFile.h"

namespace
{
struct NumberedName
{
    juce::String base;
    juce::int64 next;
};

// The base and the first number to try: a trailing "_" and digits (none counts as 0) continue that
// number, unless the "_" is the name's first character.
NumberedName splitNumber(const juce::String& name)
{
    const auto trimmed = name.trim();
    const int underscore = trimmed.lastIndexOfChar('_');
    if (underscore > 0)
    {
        const auto digits = trimmed.substring(underscore + 1);
        if (digits.containsOnly("0123456789"))
            return {trimmed.substring(0, underscore), digits.getLargeIntValue() + 1};
    }
    return {name, 2};
}
} // namespace

juce::File getUniqueChildFile(const juce::File& folder, const juce::String& name, const juce::String& extension,
                              bool numbered, bool brackets)
{
    if (!numbered)
        return folder.getNonexistentChildFile(name, extension, brackets);

    auto candidate = folder.getChildFile(name + extension);
    if (!candidate.exists())
        return candidate;

    auto [base, number] = splitNumber(name);
    for (;; ++number)
    {
        candidate = folder.getChildFile(base + "_" + juce::String(number) + extension);
        if (!candidate.exists())
            return candidate;
    }
}
