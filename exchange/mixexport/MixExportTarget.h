#pragma once

#include <juce_core/juce_core.h>

// The file an export of the mix named name proposes: in the user's desktop folder, the name made a
// legal file name (a name may hold "/" or ".."), with the extension "ogg" added.
juce::File proposedMixExportFile(const juce::String& name);
