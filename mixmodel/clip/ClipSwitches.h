#pragma once

#include <atomic>

// Program-wide switches that every audio clip reads; the main window sets them when it is built.
namespace clipSwitches
{
// Clips open their files memory-mapped while set, else through the buffered plain stream.
inline std::atomic<bool> useMappedFiles{true};
// Clips multiply their gain by their track's normalise factor while set ("UseNormalization").
inline std::atomic<bool> useNormalization{true};
} // namespace clipSwitches
