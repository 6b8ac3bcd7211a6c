#pragma once

#include "musicdb/records/TrackMd.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class MixDocument;
class MusicRepository;

// Finding computer tracks whose audio files were moved outside the program: each missing one is
// marked, the user is asked where it went (MissingTrackDialog, then a file chooser) and the track is
// relocated with its cache files, its neighbours under the same old folder with it when asked. Message
// thread, with modal dialogs; the computer library only.

// Checks the tracks' files and asks for the missing ones; true when every one was found or relocated
// (and, with tryOpening, opens as a clip). removeFailed takes the unresolved ids out of the list; "No"
// in the dialog empties it. A changed missing mark flushes the library and refreshes its track view,
// also when an exception leaves.
bool locateMissingTracks(MusicRepository& repository, std::vector<juce::int64>& trackIds, bool tryOpening,
                         bool removeFailed);

// Asks for the track's new file and relocates it under a progress dialog; false when the user gave up.
bool relocateTrack(juce::int64 trackId, bool relocateRelated);

// Asks for a new file for each track until one of the same extension and a size within 2000 bytes of
// the stored one is chosen; false when the user cancelled a chooser.
bool locateLibraryTracks(const std::vector<juce::int64>& trackIds, std::map<juce::int64, juce::String>& chosen);

// Asks for the track's own audio file (the chooser titled with its title, artist and album) until one
// of the same extension as its location and a size within 2000 bytes of its file_size is chosen,
// warning about each misfit; nothing when the user cancelled the chooser.
std::optional<juce::String> chooseFileForTrack(const tl::TrackMd& track);

// Asks for a new file of the same extension for each (title, old path), then imports the chosen files
// into the computer library and waits; false when the user cancelled. An import that could not run
// leaves the map empty.
bool locateUnknownTrackFiles(const std::vector<std::pair<juce::String, juce::String>>& titlesAndPaths,
                             std::map<juce::String, juce::String>& chosen);

// The missing files of a mix being opened: 1 when nothing was missing, 2 when the user located what
// was, 0 when the user declined or gave up, or when quiet and something is missing.
int locateMissingMixTracks(MixDocument& document, bool quiet);
