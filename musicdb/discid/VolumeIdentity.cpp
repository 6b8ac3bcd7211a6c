/*
 * Derives a string that identifies a volume wherever it is mounted, returning at the first source
 * that yields a value.
 */
#include "musicdb/discid/VolumeIdentity.h"

#include "foundation/osal/FileCreationTime.h"

namespace
{
juce::String identityFileLine(const juce::File& root)
{
    juce::StringArray lines;
    lines.addLines(root.getChildFile(".VantrelleDiscId.txt").loadFileAsString());
    return lines.size() > 1 ? lines[1] : juce::String();
}
} // namespace

std::uint32_t volumeSerialNumber(const juce::String& filesystemUuid)
{
    // "1A2B-3C4D" loses its dash and gives 0x1A2B3C4D, which is 439041101.
    const juce::String digits = filesystemUuid.retainCharacters("0123456789abcdefABCDEF");
    return static_cast<std::uint32_t>(digits.getLastCharacters(8).getHexValue64());
}

juce::int64 creationTimeHash(const juce::String& text)
{
    // Unsigned, because overflow then wraps by definition. "AB" gives 65 * 101 + 66 = 6631.
    std::uint64_t hash = 0;
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        hash = hash * 101 + *unit;
    return static_cast<juce::int64>(hash);
}

juce::String persistentVolumeIdentity(const juce::String& root, const juce::String& filesystemUuid)
{
    const juce::File folder(root);
    if (!folder.isDirectory())
        return {};
    // Zero means no serial and falls through to the next source. The text is signed, so 0xFFFFFFFE
    // becomes "-2".
    if (const auto serial = volumeSerialNumber(filesystemUuid); serial != 0)
        return juce::String(static_cast<std::int32_t>(serial));
    if (const auto line = identityFileLine(folder); line.isNotEmpty())
        return line;
    return juce::String(creationTimeHash(osal::fileCreationTime(folder).toString(true, true, true, true)));
}
