#include "libraryviews/metadata/MetaDataFieldBinding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace metadatatext
{
namespace
{
// The text from its first character that is not a blank, with one leading "+" dropped; from_chars
// takes a "-" itself but neither blanks nor a plus.
std::string numberStart(const juce::String& text)
{
    std::string start = text.trimStart().toStdString();
    if (!start.empty() && start.front() == '+' && (start.size() == 1 || start[1] != '-'))
        start.erase(0, 1);
    return start;
}
} // namespace

juce::String showNumber(int value)
{
    return juce::String(value);
}

juce::String showTempo(float bpm)
{
    return bpm == 0.0f ? juce::String() : juce::String(double(bpm), 2);
}

int parseNumber(const juce::String& text)
{
    const auto start = numberStart(text);
    long value = 0;
    const auto result = std::from_chars(start.data(), start.data() + start.size(), value);
    if (result.ec != std::errc())
        return 0;
    return int(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float parseTempo(const juce::String& text)
{
    const auto start = numberStart(text);
    double value = 0.0;
    const auto result = std::from_chars(start.data(), start.data() + start.size(), value);
    // A tempo that is no finite number would be stored in the library as one.
    if (result.ec != std::errc() || !std::isfinite(float(value)))
        return 0.0f;
    return float(value);
}
} // namespace metadatatext
