#pragma once

#include "foundation/osal/MountTable.h"

// The root of the volume that holds path: its innermost mount point ("/" holds every absolute
// path); the path itself when no mount point holds it.
juce::String volumeRootOf(const juce::String& path, const osal::IMountTable& mounts);

// rest below root, with exactly one separator between them.
juce::String joinVolumePath(const juce::String& root, const juce::String& rest);
