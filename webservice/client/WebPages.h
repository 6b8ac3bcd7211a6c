#pragma once

#include <juce_core/juce_core.h>

// Opens a web address in the user's default browser: "xdg-open" started with the address as its one
// argument, never through a shell, so no character of the address is interpreted. False when the
// opener could not be started.
bool openWebPage(const juce::String& address);
