#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class MusicRepository;

// What a drag out of a library view or the mix list carries: one line of XML, without declaration,
// naming the dragged rows by local id and the library they come from:
//   <tracks source="computer"><track localID="12"/><track localID="40"/></tracks>
// Roots: "tracks" (child "track"), "mixs" ("mix"), "cases" ("case"), "itemFromMixView" ("item").
// The source is "computer" or "device"; children follow the selection's order.

// The description of ids of one kind of row of the repository: kind is the root ("tracks", "mixs",
// "cases", "itemFromMixView") and each child is named childName, by default the kind without its
// last letter.
juce::String makeIdDragDescription(const juce::String& kind, const MusicRepository* repository,
                                   const std::vector<juce::int64>& ids, const juce::String& childName = {});
// The description of a track selection of the repository.
juce::String makeTracksDragDescription(const MusicRepository* repository, const std::vector<juce::int64>& trackIds);

// Whether the drag comes from the computer: its "source" is exactly "computer", or the text is not
// XML at all (files dragged from the desktop).
bool isComputerDragSource(const juce::String& text);

// The readers take the ids of a description whose root they accept (in any letter case): the value
// of each child's first attribute, whatever the names, as a number (0 without leading digits).
// Anything else, text that is not XML included, gives an empty list.
std::vector<juce::int64> parseTrackDragDescription(const juce::String& text); // "tracks", "itemFromMixView"
std::vector<juce::int64> parseMixDragDescription(const juce::String& text);   // "mixs"
std::vector<juce::int64> parseCaseDragDescription(const juce::String& text);  // "cases"
std::vector<juce::int64> parseIdDragDescription(const juce::String& text, const juce::String& rootName);
