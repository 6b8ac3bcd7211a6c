#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

class AudioClip;
class DbBlob;
class MixDocument;
class MusicRepository;

// The tracks of stored mixes and cases, and the clips of a mix document.

// The document's clips in container order, read under the document's lock.
std::vector<AudioClip*> collectAudioClips(MixDocument& document);

// fixIgnoresOverlappingLoops on every clip of the document, under the document's lock.
void fixAllIgnoresOverlappingLoops(MixDocument& document);

// Fills the fuzzy identity (album, artist, genre, title) of every clip whose fuzzy title is empty
// from its library track; clips whose track cannot be read are passed over. With decode, the
// document's stored texts are decoded first and every clip's fuzzy texts afterwards.
void fillClipFuzzyIds(MixDocument& document, MusicRepository& repository, bool decode);

// Runs use on the stored mix's document blob under the repository's read lock and a transaction;
// use's error text (empty on success), or a text saying so when the mix has no stored document.
// Throws what the repository throws.
juce::String withStoredMixBlob(juce::int64 mixId, MusicRepository& repository,
                               const std::function<juce::String(DbBlob&)>& use);
// Loads the stored mix's document blob into document; the load's error text, empty on success.
juce::String loadStoredMix(juce::int64 mixId, MusicRepository& repository, MixDocument& document);
// The library track ids of the stored mix's clips in clip order; empty when its document does not load.
std::vector<juce::int64> getMixTrackIds(juce::int64 mixId, MusicRepository& repository);
std::vector<juce::int64> getCaseTrackIds(juce::int64 caseId, MusicRepository& repository);

// Appends to kept each mix (case) all of whose tracks are in the library and, with checkFiles, have
// their file; true when every one was kept.
bool checkMixTracksAvailable(const std::vector<juce::int64>& mixIds, std::vector<juce::int64>& kept,
                             MusicRepository& repository, bool checkFiles);
bool checkCaseTracksAvailable(const std::vector<juce::int64>& caseIds, std::vector<juce::int64>& kept,
                              MusicRepository& repository, bool checkFiles);

// A clip named "Clip" for the library track, prepared as the engine plays it: a test that its file
// opens. Null for id -1 and when preparing fails.
std::unique_ptr<AudioClip> createClipForTrack(juce::int64 trackId);
