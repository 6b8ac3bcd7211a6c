#pragma once

#include <juce_core/juce_core.h>

// The named values of a block that the drag engine reads and writes during a drag
// (PositionedComponent::getNamedValue): what the press found, and what the block offered at it.
namespace dragvalues
{
inline const juce::String dragSampleStart = "DragSampleStart";
inline const juce::String dragSampleEnd = "DragSampleEnd";
inline const juce::String dragLeftOffset = "DragLeftOffset";
inline const juce::String oldStartPos = "OldStartPos";
// From the visible start to the first beat heard at or after it.
inline const juce::String snapOffsetStart = "SnapOffsetStart";
// A slip's stream offset at the press, and how far (frames) it may slip; -1 without a tempo.
inline const juce::String slipOffset = "SlipOffset";
inline const juce::String slipBounds = "SlipBounds";
} // namespace dragvalues
