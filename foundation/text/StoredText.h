#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The stored form of the texts that identify a track inside a mix and of a mix document's texts: a
// wide string whose characters are the text's UTF-8 bytes, one byte per character. Every archive
// kind stores this form unchanged.

// The text's UTF-8 bytes, one per character.
std::wstring encodeStoredText(const juce::String& text);

// The text whose UTF-8 bytes the stored characters hold; characters above 255 are taken modulo 256,
// and bytes that are not UTF-8 come out as JUCE reads them.
juce::String decodeStoredText(const std::wstring& stored);
