#pragma once

class ICaseLibraryComponent;
class IMixLibraryComponent;
class IMixSequencerComponent;
class IPlayerSequencerComponent;
class ISequencerComponent;
class MixDocument;
class PlayerViewController;

// The views and sequencers the main window's commands act on, looked up in VantrelleHolder each time
// (the panels register theirs when they have one). Each is null while missing. Message thread.
IMixLibraryComponent* computerMixLibrary();
ICaseLibraryComponent* computerCaseLibrary();
IMixSequencerComponent* mixSequencer();
IPlayerSequencerComponent* playerSequencer();
// The player's current source of tracks.
PlayerViewController* playerSource();
// The mix open in the editor, null while the mix sequencer holds none or it has no event.
MixDocument* editorMixIfNotEmpty();
// Whether the sequencer (null: none) has a layout holding at least one clip.
bool sequencerHasClips(ISequencerComponent* sequencer);
