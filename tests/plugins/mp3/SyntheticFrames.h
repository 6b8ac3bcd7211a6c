#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Bare frame streams built byte by byte, for the cases an encoder never writes: a real header
// followed by a payload of zeros.
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t cbrHeader = 0xfffb9400; // MPEG 1 layer III, 128 kbit/s, 48 kHz, stereo
constexpr std::size_t cbrLength = 384;
constexpr std::uint32_t paddedHeader = 0xfffb9600; // the same with its padding byte
constexpr std::uint32_t monoHeader = 0xfffb94c0;
constexpr std::uint32_t freeFormatHeader = 0xfffb0400; // MPEG 1 layer III, free format, 48 kHz
constexpr std::uint32_t paddedFreeFormatHeader = 0xfffb0600;

inline Bytes frame(std::uint32_t header, std::size_t length)
{
    Bytes bytes(length, 0);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = std::uint8_t(header >> (24 - 8 * i));
    return bytes;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes repeatFrame(int count, std::uint32_t header = cbrHeader, std::size_t length = cbrLength)
{
    Bytes all;
    for (int i = 0; i < count; ++i)
        all = concat({all, frame(header, length)});
    return all;
}

// Frames that alternate between 384 and 385 bytes, as padding makes them at 44.1 kHz.
inline Bytes alternatingFrames(int count)
{
    Bytes all;
    for (int i = 0; i < count; ++i)
        all = concat({all, frame(i % 2 == 0 ? cbrHeader : paddedHeader, cbrLength + std::size_t(i % 2))});
    return all;
}

// Writes text and then the big-endian fields {value, bytes} at offset.
inline Bytes& writeAt(Bytes& bytes, std::size_t offset, const std::string& text,
                      std::initializer_list<std::pair<std::uint32_t, int>> fields = {})
{
    for (char c : text)
        bytes[offset++] = std::uint8_t(c);
    for (const auto& [value, size] : fields)
        for (int i = size - 1; i >= 0; --i)
            bytes[offset++] = std::uint8_t(value >> (8 * i));
    return bytes;
}
