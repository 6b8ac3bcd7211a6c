/*
 * Converts a stored date such as "12 Mar 2009 14.35", taken as local time, to milliseconds since
 * 1970. A small reader consumes the fields from left to right, and the first one that is missing
 * makes the whole result 0. Text after the minutes is ignored.
 */
#include "musicdb/upgrade/OldMixDate.h"

#include <array>
#include <cctype>
#include <ctime>
#include <optional>
#include <string>

namespace
{
// Far beyond any date, and small enough that the year's offset cannot overflow.
constexpr long long largestNumber = 1'000'000'000;

// Reads fields the way "%d %s %d %d.%d" does, but takes a word of any length.
class FieldReader
{
public:
    explicit FieldReader(std::string source) : text(std::move(source)) {}

    std::optional<int> number()
    {
        skipSpace();
        const size_t start = position;
        if (position < text.size() && (text[position] == '-' || text[position] == '+'))
            ++position;
        const size_t digits = position;
        long long value = 0;
        // Capping at each digit keeps a long run of digits from overflowing, while the position
        // still moves past all of them.
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
            value = std::min<long long>(value * 10 + (text[position++] - '0'), largestNumber);
        // A sign without digits is no number either; the position then stays behind the sign.
        if (position == digits)
            return std::nullopt;
        return int(text[start] == '-' ? -value : value);
    }

    std::optional<std::string> word()
    {
        skipSpace();
        const size_t start = position;
        while (position < text.size() && !std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        if (position == start)
            return std::nullopt;
        return text.substr(start, position - start);
    }

    // Blanks are not skipped here: "14.35" and "14. 35" are read, but "14 .35" fails at the point.
    bool literal(char expected)
    {
        if (position >= text.size() || text[position] != expected)
            return false;
        ++position;
        return true;
    }

private:
    void skipSpace()
    {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
    }

    std::string text;
    size_t position = 0;
};

int monthIndex(const std::string& name)
{
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Names are compared exactly, case included, with the month names in the language now in use;
    // juce::translate returns the English name when it has no translation. An unknown name counts
    // as January.
    const juce::String text = juce::String::fromUTF8(name.c_str());
    for (size_t month = 0; month < months.size(); ++month)
        if (text == juce::translate(months[month]))
            return int(month);
    return 0;
}
} // namespace

juce::int64 parseOldMixDate(const juce::String& text)
{
    FieldReader reader(text.toStdString());
    const auto day = reader.number();
    // Each field is read only if the one before it was found, so testing minutes alone below
    // covers all five.
    const auto month = day ? reader.word() : std::nullopt;
    const auto year = month ? reader.number() : std::nullopt;
    const auto hours = year ? reader.number() : std::nullopt;
    const auto minutes = hours && reader.literal('.') ? reader.number() : std::nullopt;
    if (!minutes)
        return 0;

    std::tm local{};
    local.tm_mday = *day;
    local.tm_mon = monthIndex(*month);
    // std::tm counts years from 1900, so 2009 is stored as 109.
    local.tm_year = *year - 1900;
    local.tm_hour = *hours;
    local.tm_min = *minutes;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    // mktime carries fields that are out of range over, so 31 Feb 2009 becomes 3 March. It returns
    // seconds, hence the factor.
    return juce::int64(std::mktime(&local)) * 1000;
}
