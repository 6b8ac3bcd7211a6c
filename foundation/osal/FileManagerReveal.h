#pragma once

#include <juce_core/juce_core.h>

// Shows the file at an absolute path selected in a file-manager window: through the desktop's
// org.freedesktop.FileManager1 D-Bus service, else by opening its folder with xdg-open (opening the
// file itself would play it). Failures are ignored; the caller has nothing to do about them.
void revealInExplorer(const juce::String& path);
