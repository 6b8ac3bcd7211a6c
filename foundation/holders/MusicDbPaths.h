#pragma once

#include <juce_core/juce_core.h>

// The computer's music database file: "music.db" in the per-user data root.
juce::String getComputerMusicDbPath();
