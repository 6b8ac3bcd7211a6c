#pragma once

// Title rules of sorting and of the first-letter index, on UTF-16 units.

// 4 when the text has at least 5 units and starts with "the" in any case followed by a tab or a
// space separator: the units that sorting skips. Otherwise 0.
int titlePrefixLength(const char16_t* text, int length);

// The first letter or digit after the title prefix, upper-cased; 0 when there is none.
int firstTitleChar(const char16_t* text, int length);
