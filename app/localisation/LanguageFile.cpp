/*
 * Reads the whole file and leaves the parsing to JUCE.
 */
#include "app/localisation/LanguageFile.h"

namespace lm
{
std::unique_ptr<juce::LocalisedStrings> loadLanguageFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.existsAsFile() || !file.loadFileAsData(bytes))
        return nullptr;
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t size = bytes.getSize();
    // The size is tested first because the mark check reads three bytes.
    if (size > 3 && juce::CharPointer_UTF8::isByteOrderMark(data))
    {
        data += 3;
        size -= 3;
    }
    // The false keeps key lookup case-sensitive.
    return std::make_unique<juce::LocalisedStrings>(juce::String::fromUTF8(data, static_cast<int>(size)), false);
}
} // namespace lm
