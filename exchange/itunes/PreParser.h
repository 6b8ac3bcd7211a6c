#pragma once

#include "exchange/itunes/IExternalMusicDBImportCallback.h"

class MusicRepository;
namespace juce
{
class Thread;
}

// The read-only first pass over an iTunes library: finds out whether the library was imported
// before (some track is mapped) and whether anything is new since (an unmapped track, a changed
// track the user has not edited here, or a playlist with mapped tracks that is not yet a case).
class PreParser : public tl::IExternalMusicDBImportCallback
{
public:
    // thread: the import thread, whose stop request ends the pass with ThreadStopException.
    PreParser(MusicRepository& repository, const juce::Thread& thread);

    bool importTrack(const juce::String& source, juce::int64 externalId, const tl::TrackMd& track,
                     std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t mask) override;
    bool importPlaylist(const juce::String& source, const juce::String& name, juce::int64 externalId, bool master,
                        const std::vector<juce::int64>& trackIds) override;

    bool isKnownLibrary() const { return knownLibrary; }
    bool hasSomethingNew() const { return somethingNew; }
    // The number of items of the library's master playlist: its track count.
    int getTrackCount() const { return trackCount; }

private:
    bool isEditedHere(juce::int64 trackId);

    MusicRepository& repository;
    const juce::Thread& thread;
    int trackCount = 0;
    bool knownLibrary = false;
    bool somethingNew = false;
};
