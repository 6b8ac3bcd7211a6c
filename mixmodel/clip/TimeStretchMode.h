#pragma once

#include <atomic>

// The program-wide key mode. While set (as at start-up) a clip's key is edited on its own; while
// clear the key follows the tempo, as a record played faster sounds higher. The application's
// timestretch command sets it and its pitch command clears it.
inline std::atomic<bool> timeStretchEnabled{true};
