#pragma once

#include <cstdint>

namespace vexolin::audioengine
{
// Packs a four-character code with its first character in the most significant byte:
// typeCode("xstm") == 0x7873746D. Processes and events are addressed by such codes.
constexpr std::uint32_t typeCode(const char (&code)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}
} // namespace vexolin::audioengine
