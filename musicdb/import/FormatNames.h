#pragma once

#include <juce_core/juce_core.h>

#include <map>

// Lower-case extensions with their dot (".mp3") to the short name of the first container plug-in
// that claims them, in load order. Built once, on first use from any thread.
const std::map<juce::String, juce::String>& getFormatNameMap();

// The short format name for the extension of the file's name (from its last dot, any letter
// case); empty when no container claims it.
juce::String getFormatNameForFile(const juce::String& path);
