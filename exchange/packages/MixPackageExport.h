#pragma once

#include <juce_core/juce_core.h>

class MixDocument;

// A mix package: the mix document file and, in the same folder, a copy of every audio file the mix
// uses, named by a fresh UUID (32 lower-case hexadecimal digits) and the source's extension; the
// clips name their copies without folder. The plain package holds the document as XML text, the
// obfuscated one in its compressed, scrambled file form. Copy and save failures are not reported.
// Message thread.

// Asks for the target ("Export Mix") and packages the mix selected in the computer mix library; a
// target without extension gets ".vrk". Nothing happens without a selected mix or a target.
void exportCurrentMix(bool obfuscate);

// Packages an open document beside target. Without copyFiles the clips only lose their folders.
// The document's clips are changed; a caller that hands in the open mix holds its lock.
void exportMixWithTracks(MixDocument& document, const juce::File& target, bool copyFiles);
void exportObfuscatedMixWithTracks(MixDocument& document, const juce::File& target, bool copyFiles);
