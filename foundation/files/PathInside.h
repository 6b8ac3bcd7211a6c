#pragma once

#include <juce_core/juce_core.h>

// Paths read from a library that another program writes may climb out of the folder they are meant
// for ("/vrdb_tracks/../../x"). These answer on the text alone ("." and ".." folded, nothing read
// from the disk), so a path is judged the same whether its file exists or not.

// The path with "." and ".." components folded and repeated separators joined.
juce::String lexicallyNormalPath(const juce::String& path);

// True when the normalised path lies strictly below the normalised folder (the folder itself is not
// inside it).
bool isInside(const juce::String& path, const juce::String& folder);
