#pragma once

#include <string>

struct UCollator;

// Library texts sort with an ICU collator wrapped in a comparison of the program's own: leading
// punctuation, blanks and symbols are skipped, texts that start with a letter come before texts
// that start with a digit, and digit runs compare by value ("9 Lives" before "10 Years").

// A collator for the locale with numeric ordering; "ja_JP" also orders at the quaternary level.
// Null when ICU fails; failure, when given, then receives ICU's status name. Fallback locales are
// accepted.
UCollator* openCollator(const std::string& locale, std::string* failure = nullptr);
void closeCollator(UCollator* collator);

// -1, 0 or 1 for two native UTF-16 texts whose lengths are given in bytes.
int compareCollated(UCollator* collator, int length1, const void* text1, int length2, const void* text2);
int compareCollatedTerminated(UCollator* collator, const char16_t* text1, const char16_t* text2);
