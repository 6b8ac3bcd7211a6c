#pragma once

#include <juce_core/juce_core.h>

// Points every clip of a mix's element tree, written on another computer, at this library: each
// "item" under the first "Tracks" element gets, as the text of the first child of its
// "LocalContext", the library id of the first track of the current repository whose global id is
// the item's "GlobalContext"/"zembraId" text. Returns an error text at the first item that cannot
// be re-mapped ("Global ID empty!", "Track not found for globalID '<id>'", or a missing local
// context), leaving the items before it re-mapped; an empty text when every item was re-mapped or
// there is none.
juce::String remapLibraryIds(juce::XmlElement& root);
