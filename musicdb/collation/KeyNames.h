#pragma once

#include <string_view>

// The canonical spelling of a musical key ("a" is A minor and gives "Am"; "1b" gives "1B"),
// searched exactly and case-sensitively in the program's key table; null when the table lacks it.
const char* normalizeKeyName(std::string_view text);
