#pragma once

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

// Mutants of a text the program wrote, for the fuzz tests of its readers: each applies one to three
// changes chosen from a fixed seed, the kinds that damaged disks, hand edits and hostile senders
// produce (a byte changed, one of XML's own characters or a NUL put in, a line repeated or dropped,
// a number made huge or negative, the end cut off).
class TextMutator
{
public:
    explicit TextMutator(unsigned seed) : random(seed) {}

    std::string mutant(const std::string& original)
    {
        std::string text = original;
        const int changes = 1 + below(3);
        for (int change = 0; change < changes && !text.empty(); ++change)
            mutate(text);
        return text;
    }

private:
    int below(std::size_t bound) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, bound - 1)(random)); }

    void mutate(std::string& text)
    {
        const std::size_t at = static_cast<std::size_t>(below(text.size()));
        static constexpr std::string_view xmlCharacters{"<>/\"=&_ \n\0", 10};
        static constexpr const char* numbers[] = {"0", "-1", "-5", "4294967295", "18446744073709551615", "99999999999"};
        switch (below(6))
        {
        case 0:
            text[at] = static_cast<char>(below(256));
            break;
        case 1:
            text.insert(at, 1, xmlCharacters[static_cast<std::size_t>(below(xmlCharacters.size()))]);
            break;
        case 2:
        case 3:
        {
            const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
            const std::size_t lineEnd = std::min(text.find('\n', at), text.size() - 1) + 1;
            const std::string line = text.substr(lineStart, lineEnd - lineStart);
            text.erase(lineStart, lineEnd - lineStart);
            if (below(2) == 0)
                text.insert(lineStart, line + line);
            break;
        }
        case 4:
        {
            const std::size_t digit = text.find_first_of("0123456789", at);
            if (digit != std::string::npos)
                text.replace(digit, text.find_first_not_of("0123456789", digit) - digit,
                             numbers[below(std::size(numbers))]);
            break;
        }
        default:
            text.resize(at);
        }
    }

    std::mt19937 random;
};
