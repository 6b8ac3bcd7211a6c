#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string_view>

class MusicRepository;

// The stored form of a mix's sleeve picture: the picture's PNG bytes as the base-64 text of
// juce::MemoryBlock::toBase64Encoding (decimal byte count, ".", six bits per character), one row of
// the library's miximages table, referenced by the mix's mix_image. The sleeve window and the mix
// dialog both read pictures through here.
namespace stored_sleeve
{
// The text to store for the picture; empty when it cannot be encoded as PNG.
juce::String encode(const juce::Image& picture);
// The picture a stored text holds in any image format JUCE reads; invalid for a text that is not
// well-formed base-64 (its byte count is checked before anything is allocated) or for bytes that
// are no image.
juce::Image decode(std::string_view storedText);
// Reads and decodes miximages row imageId under the repository's read lock; invalid when the row is
// missing or does not decode.
juce::Image read(MusicRepository& repository, int imageId);
} // namespace stored_sleeve
