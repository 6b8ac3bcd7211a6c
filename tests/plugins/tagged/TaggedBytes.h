#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hand-built tag bytes for the cases a tag writer never makes.
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text);
Bytes operator+(Bytes a, const Bytes& b);
// An ID3v2 header of the given major version, flags and synchsafe size.
Bytes id3v2Header(int version, std::uint8_t flags, std::uint32_t size);
// A version 2.3 or 2.4 frame header with a plain big-endian size.
Bytes frameHeader(const std::string& id, std::uint32_t size, std::uint8_t flags = 0);
// A whole ID3v2 tag: header, frames, padding zeros.
Bytes id3v2Tag(int version, const Bytes& frames, std::uint32_t padding = 0);
// A text frame of version 2.3/2.4: encoding byte, then text.
Bytes textFrame(const std::string& id, std::uint8_t encoding, const Bytes& text);
// count MPEG-1 layer III frames of 128 kbit/s at 44100 Hz (417 bytes each, silent payload).
Bytes mpegFrames(int count);
// An APEv2 tag of UTF-8 items; with a header whose item count is headerItems.
Bytes apeTag(const std::vector<std::pair<std::string, std::string>>& items, bool header, std::uint32_t headerItems);
// An ID3v1.1 tag.
Bytes id3v1Tag(const std::string& title, std::uint8_t track, std::uint8_t genre);
