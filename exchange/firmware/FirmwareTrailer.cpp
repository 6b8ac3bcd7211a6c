#include "exchange/firmware/FirmwareTrailer.h"

#include <algorithm>

namespace firmware
{
namespace
{
constexpr int trailerSize = 34, digestSize = 32;

// The trailer's length characters as the device reads them: two digits' values (signed bytes minus
// '0') combined as a high and a low nibble; above 255 means nothing, above 32 the whole digest.
int digestLength(char high, char low)
{
    const int length = ((static_cast<signed char>(high) - '0') * 16) | (static_cast<signed char>(low) - '0');
    if (length > 255)
        return 0;
    return std::min(length, digestSize);
}

juce::String storedDigest(const char* trailer)
{
    const int length = digestLength(trailer[0], trailer[1]);
    juce::String digest;
    for (int index = 0; index < length && trailer[2 + index] != 0; ++index)
        digest << juce::String::charToString(static_cast<juce::juce_wchar>(static_cast<unsigned char>(trailer[2 + index])));
    return digest;
}
} // namespace

bool checkFileMd5Trailer(const juce::File& file)
{
    juce::FileInputStream stream(file);
    const juce::int64 length = file.getSize();
    if (!stream.openedOk() || length < trailerSize)
        return false;
    char trailer[trailerSize];
    if (!stream.setPosition(length - trailerSize) || stream.read(trailer, trailerSize) != trailerSize)
        return false;
    const juce::String stored = storedDigest(trailer);
    juce::Logger::outputDebugString("MD5SUM: " + stored);

    stream.setPosition(0);
    const juce::String computed = juce::MD5(stream, static_cast<size_t>(length - trailerSize)).toHexString();
    if (computed == stored)
        return true;
    juce::Logger::outputDebugString("md5sum (calc): " + computed);
    return false;
}
} // namespace firmware
