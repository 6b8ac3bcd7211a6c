#pragma once

#include <juce_core/juce_core.h>

namespace osal
{
// The per-user data root of the XDG base-directory rules: $XDG_DATA_HOME when it holds an absolute
// path, otherwise ~/.local/share. Nothing is created.
juce::File userDataRoot();
} // namespace osal
