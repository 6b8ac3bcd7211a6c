#pragma once

#include <juce_core/juce_core.h>

// Values written into SQL text and read back from row callbacks. Every form is locale-free: the
// device and other computers read the same files.

juce::String escapeSql(const juce::String& text); // doubles every apostrophe
juce::String quoteSql(const juce::String& text);  // apostrophe, escaped text, apostrophe

juce::String sqlSigned(juce::int64 value);
juce::String sqlUnsigned(int value);                 // 32 bits: -1 is written as 4294967295
juce::String sqlUnsigned64(juce::int64 value);       // 64 bits: -1 is written as 18446744073709551615
juce::String sqlDecimal(float value);                // shortest text that reads back the same float

// Column texts of a row callback are UTF-8; NULL reads as the empty text or zero.
juce::String textFromColumn(const char* text);
// A 64-bit number stored unsigned reads back signed: SQLite keeps 18446744073709551615 as a real,
// whose text "1.84467440737096e+19" is read as -1.
juce::int64 int64FromColumn(const char* text);
// A 32-bit number stored unsigned reads back signed (4294967295 gives -1).
int int32FromColumn(const char* text);
float floatFromColumn(const char* text);
