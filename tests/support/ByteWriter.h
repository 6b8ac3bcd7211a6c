/*
 * Appends to one growing vector; each call returns the writer, so a header can be written as a
 * chain in file order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds file images byte by byte, for headers that no tool writes (or writes wrong on purpose).
class ByteWriter
{
public:
    ByteWriter& text(const std::string& characters)
    {
        for (const char c : characters)
            bytes.push_back(std::uint8_t(c));
        return *this;
    }
    ByteWriter& raw(const std::vector<std::uint8_t>& data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // Low byte first: le(0x1234, 2) appends 34 12 in hex. Higher bytes that do not fit in size are
    // dropped, and size must not exceed 8, the width of the value.
    ByteWriter& le(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(value >> (8 * i)));
        return *this;
    }
    ByteWriter& be(std::uint64_t value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            bytes.push_back(std::uint8_t(value >> (8 * i)));
        return *this;
    }
    ByteWriter& zeros(std::size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};
