#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace text
{
// Decodes the base-64 text of juce::MemoryBlock::toBase64Encoding: the decimal byte count, a dot,
// then six bits per character (least significant first) from the alphabet ".A-Za-z0-9+". The count
// is checked against the characters that follow before anything is allocated, so a damaged or
// hand-made count never asks for more memory than the text can fill. Returns false and sets `error`
// for a text without a count, a count its characters do not carry exactly, or a character outside
// the alphabet; `bytes` is then left as it was.
bool decodeBase64Text(std::string_view text, juce::MemoryBlock& bytes, juce::String& error);
} // namespace text
