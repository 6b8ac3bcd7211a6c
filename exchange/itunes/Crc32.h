#pragma once

#include <cstddef>
#include <cstdint>

// The checksums of an iTunes library's tracks: the common CRC-32 (reflected polynomial 0x04C11DB7)
// as a running register that starts at 0xFFFFFFFF and is never inverted at the end, so the value
// after a text is the bitwise complement of the usual CRC-32 of it.
constexpr std::uint32_t crc32Initial = 0xFFFFFFFFu;

// The process-wide table of 256 entries, built on first use.
const std::uint32_t* crc32Table();

// The register after feeding length bytes: reg = (reg >> 8) ^ table[(reg ^ byte) & 255] per byte.
std::uint32_t crc32Update(std::uint32_t reg, const void* bytes, std::size_t length);
