/*
 * Sorts a string array with a collator that the object owns from construction to destruction. Each
 * text is converted to UTF-16 and paired with its index, the pairs are sorted, and the array is
 * then rewritten in their order.
 */
#include "musicdb/collation/IcuStringSorter.h"

#include "musicdb/collation/Collator.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <exception>
#include <string>

namespace
{
struct SortElement
{
    std::u16string text; // converted once, not on every comparison
    int index;
};

// Through UTF-8, so that an invalid sequence becomes U+FFFD instead of failing the sort.
std::u16string toUtf16(const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    const auto utf8Length = static_cast<int32_t>(text.getNumBytesAsUTF8());
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // This first call only measures. Having no buffer, it leaves an overflow error in status,
    // which must be reset below or the second call would return without converting.
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8, utf8Length, 0xFFFD, nullptr, &status);
    std::u16string units(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), length, nullptr, utf8, utf8Length, 0xFFFD, nullptr, &status);
    return units;
}
} // namespace

IcuStringSorter::IcuStringSorter(const juce::String& locale) : collator(openCollator(locale.toStdString()))
{
    if (collator == nullptr)
        throw std::exception();
}

IcuStringSorter::~IcuStringSorter()
{
    closeCollator(collator);
}

std::vector<int> IcuStringSorter::sort(juce::StringArray& texts) const
{
    std::vector<SortElement> elements;
    elements.reserve(static_cast<size_t>(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        elements.push_back({toUtf16(texts[i]), i});

    std::stable_sort(elements.begin(), elements.end(), [this](const SortElement& a, const SortElement& b) {
        // Only a negative result means "before"; equal texts must give false here, as
        // std::stable_sort requires.
        return compareCollatedTerminated(collator, a.text.c_str(), b.text.c_str()) < 0;
    });

    // The loop overwrites texts while it still reads old positions, so it needs this copy. For
    // {"b", "a"} the array becomes {"a", "b"} and the result is {1, 0}.
    const juce::StringArray unsorted = texts;
    std::vector<int> indices;
    indices.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
    {
        indices.push_back(elements[i].index);
        texts.set(static_cast<int>(i), unsorted[elements[i].index]);
    }
    return indices;
}
