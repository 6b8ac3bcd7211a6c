#pragma once

#include <juce_core/juce_core.h>

// The file an iTunes track location names, when the import can take it: a local file location
// ("file://localhost/..."), an extension a codec plug-in claims, and a file that exists. Empty
// otherwise (network and other addresses, unsupported or missing files).
juce::String importableTrackPath(const juce::String& location);
