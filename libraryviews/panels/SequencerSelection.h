#pragma once

class SequencerComponent;

// The delete command of a panel on the selected items of its sequencer's channel layout.

// Deletes the selected items, but only while the sequencer or one of its children has the keyboard
// focus (the command may have been meant for a library below).
void deleteSelectionIfFocused(SequencerComponent& sequencer);
bool hasSelection(SequencerComponent& sequencer);
