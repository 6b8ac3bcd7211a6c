#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Writes a file beside `target` through `write` and renames it over `target` only once `write` has
// returned true, so that `target` holds either its old content or the whole new one, never part of
// one. False when `write` returns false or the rename fails; an exception from `write` passes
// through. Either way `target` is left as it was and the file beside it is removed.
bool replaceFileWith(const juce::File& target, const std::function<bool(const juce::File& beside)>& write);
