#pragma once

#include "exchange/itunes/IExternalMusicDBImportCallback.h"
#include "musicdb/import/DiscIdInterface.h"
#include "musicdb/import/IImport.h"

#include <functional>
#include <memory>

class ImportProgress;
class MusicRepository;
namespace juce
{
class Thread;
}

// The second pass over an iTunes library: links its tracks to the library's through the track map
// ("iTunes", persistent id), takes over retagged tracks (unless the user edited them here) and moved
// files, imports new files with their iTunes columns, and turns playlists into cases. Unchanged
// tracks cost one map lookup. Cancelling the progress ends the pass at the next track or playlist
// (tl::ImportCancelException); the thread's stop request ends it with ThreadStopException; what was
// written stays. Track updates are flushed after every 501 and when the importer is destroyed.
class iTunesImporter : public tl::IExternalMusicDBImportCallback, public tl::IImport, public tl::DiscIdInterface
{
public:
    struct Choices
    {
        bool importTracks = true;
        bool importPlaylists = true;
        bool linkTracks = true;
    };

    iTunesImporter(MusicRepository& repository, const juce::Thread& thread, Choices choices, ImportProgress& progress,
                   int libraryTrackCount);
    ~iTunesImporter() override;

    // What a flush does (the repository's flush unless replaced): lets a test count them.
    void setFlushHook(std::function<void()> hook) { flushRepository = std::move(hook); }

    // The pass.
    bool skipTracks() override { return !choices.importTracks && !choices.linkTracks; }
    bool skipPlaylists() override { return !choices.importPlaylists; }
    bool importTrack(const juce::String& source, juce::int64 externalId, const tl::TrackMd& track,
                     std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t mask) override;
    void tracksDone() override;
    bool importPlaylist(const juce::String& source, const juce::String& name, juce::int64 externalId, bool master,
                        const std::vector<juce::int64>& trackIds) override;

    // The import of the new files (importTrackFiles).
    const tl::TagNameMap& getTagNameMap() override { return *tagNames; }
    void fileBegun(const juce::String& fileName, int filesAdded, int fileNumber) override;
    void fileScanned(const juce::String&, int, int) override {}
    void beforeInsert(tl::TrackMd& record, int index) override;
    void afterInsert(MusicRepository& repository, ScopedTransaction& transaction, int index,
                     juce::int64 trackId) override;
    void getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location) override;

private:
    struct Mapping
    {
        juce::int64 trackId = -1;
        std::uint32_t tagChecksum = 0, locationChecksum = 0;
    };
    // A file waiting for importTrackFiles, at the index of its path.
    struct NewFile
    {
        juce::int64 externalId;
        std::uint32_t tagChecksum, locationChecksum;
        tl::TrackMd track;
        std::uint64_t mask;
    };

    void throwIfStopped() const;
    Mapping findMapping(const juce::String& source, juce::int64 externalId, const juce::String& path,
                        std::uint32_t tagChecksum, std::uint32_t locationChecksum);
    juce::int64 findTrackAtLocation(const juce::String& path);
    void updateMappedTrack(const juce::String& source, juce::int64 externalId, const Mapping& stored,
                           const tl::TrackMd& track, std::uint32_t tagChecksum, std::uint32_t locationChecksum,
                           std::uint64_t mask, const juce::String& path);
    bool takeOverTags(juce::int64 trackId, const tl::TrackMd& track, std::uint64_t mask);
    bool moveLocation(juce::int64 trackId, const juce::String& path);
    void storeMapping(const juce::String& source, juce::int64 externalId, juce::int64 trackId,
                      std::uint32_t tagChecksum, std::uint32_t locationChecksum);
    void countUpdate();
    std::vector<juce::int64> localTrackIds(const juce::String& source, const std::vector<juce::int64>& externalIds);

    MusicRepository& repository;
    const juce::Thread& thread;
    const Choices choices;
    ImportProgress& progress;
    const int libraryTrackCount;
    int tracksSeen = 0;
    int updatesSinceFlush = 0;
    std::function<void()> flushRepository;
    std::unique_ptr<tl::TagNameMap> tagNames;
    juce::StringArray newPaths;
    std::vector<NewFile> newFiles;
};
