#pragma once

#include <cstdint>

namespace osal
{
// The kernel's id of the calling thread: never 0, unique among the live threads of the process.
std::uint32_t currentThreadId();
} // namespace osal
