#pragma once

#include <juce_core/juce_core.h>

// The mix document exchanged as a file of its own (the File menu's export and import of a mix).
// Message thread; choosers and boxes go through the installed MessageBoxService.

// Asks for a file ("Export Mix"; "vrk" added when it has no extension) and writes the editor's mix
// into it, or, when the editor's mix is empty, the document stored for the mix selected in the
// computer mix library. With neither nothing is written. A failed write is shown in a warning box.
void exportMixDocumentFile();

// Asks for a file ("Import Mix") and installs its mix document, re-mapped to this library's tracks
// or, failing that, read as it stands, prepared for the engine, in the mix sequencer. A file that
// neither reading accepts is dropped without a word.
void importMixDocumentFile();

// The file the user chose, with the extension added when it has none ("vrk" gives "out.vrk").
juce::File withExtensionIfNone(const juce::File& chosen, const juce::String& extension);
