#pragma once

#include <juce_core/juce_core.h>

// Per-track cache files (analysis results and peak data) in the data folders of kinds 0 and 1. The
// names come from hashes of the audio file's name, size and path, so they must never change.

// ".str" for kind 0, ".dat" for kind 1, empty for any other kind.
juce::String getCacheFileExtension(int kind);

// "X/Y/H": X and Y the last hexadecimal digits of the one-at-a-time and ELF hashes of the size's
// decimal text, H the one-at-a-time hash of the name ("a", 1000 gives "c/0/ca2e9442").
juce::String getCacheFileRelativePath(const juce::String& name, int size);

// The cache file of an audio file: the data folder of kind, the relative path of the file's name
// without extension and its size, ".", the 64-bit hash of sourcePath in hexadecimal, the extension
// of kind. A size of 0 stands for the file's own size (0 when it is missing). Empty for a kind
// without a data folder. Creates nothing.
juce::String getCacheFilePath(int kind, const juce::String& sourcePath, int size);
