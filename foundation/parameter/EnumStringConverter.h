#pragma once

#include <map>
#include <string>
#include <utility>

namespace vexolin::parameter
{
// Names the values of an enum parameter ("1/4", "1/2", ...). Names are shown only: typed texts
// are not accepted.
template <typename T>
class EnumStringConverter
{
public:
    explicit EnumStringConverter(std::map<T, std::string> texts) : texts(std::move(texts)) {}

    // "?" for a value without a name.
    std::string toText(T value) const
    {
        const auto found = texts.find(value);
        return found == texts.end() || found->second.empty() ? "?" : found->second;
    }

    bool fromText(const std::string&, T&) const { return false; }

    std::map<T, std::string> texts;
};

// The trans gate's beat fractions: the same rule, kept a type of its own.
template <typename T>
class TransEnumStringConverter : public EnumStringConverter<T>
{
public:
    using EnumStringConverter<T>::EnumStringConverter;
};
} // namespace vexolin::parameter
