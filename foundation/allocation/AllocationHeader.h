#pragma once

#include <cstddef>
#include <cstdint>

// Every block from the program's global operator new starts with a header holding the requested
// size. The header is 16 bytes so that the caller's bytes keep malloc's 16-byte alignment.
namespace allocation
{
inline constexpr std::size_t headerSize = 16;

// The size that was requested for a block handed out by the program's operator new.
std::size_t requestedSize(const void* block);

// Calls of the program's operator new made so far by the calling thread; lets tests prove that
// real-time code does not allocate.
std::uint64_t allocationsOnThisThread();
} // namespace allocation
