#include "foundation/text/FileUrl.h"

#include "foundation/startup/TextConstants.h"

#include <string>

namespace
{
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Works on the UTF-8 bytes so that escaped multi-byte characters come out whole.
std::string percentDecoded(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (low < 0)
        {
            bytes.push_back(text[i]);
            continue;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}
} // namespace

bool hasFileUrlPrefix(const juce::String& location)
{
    return location.startsWith(startup::iTunesLocalFileUrlPrefix);
}

juce::String fileUrlToPath(const juce::String& location)
{
    // The prefix's closing slash is this system's root, so the path keeps it.
    const juce::String host = juce::String(startup::iTunesLocalFileUrlPrefix).dropLastCharacters(1);
    const int prefixAt = location.indexOfIgnoreCase(startup::iTunesLocalFileUrlPrefix);
    const juce::String escaped = prefixAt < 0 ? location : location.substring(prefixAt + host.length());
    const std::string decoded = percentDecoded(escaped.toStdString());
    // Not fromUTF8: it asserts on malformed bytes, which a hand-written location may escape.
    return juce::String(juce::CharPointer_UTF8(decoded.data()), juce::CharPointer_UTF8(decoded.data() + decoded.size()));
}
