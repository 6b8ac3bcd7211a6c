#pragma once

#include <juce_core/juce_core.h>

// File locations as an iTunes library writes them ("file://localhost/" + the percent-escaped path)
// turned into paths of this system.

// Whether the location starts with "file://localhost/", compared exactly.
bool hasFileUrlPrefix(const juce::String& location);

// The path of a location: what follows the first "file://localhost" (any letter case) with its "/"
// as the path's root, or the whole location when the prefix is absent, with every "%" and two hex
// digits replaced by that byte and the bytes read as UTF-8. An escaped slash (%2F) becomes a
// separator like any other; a "%" without two hex digits after it stays as it is.
juce::String fileUrlToPath(const juce::String& location);
