#pragma once

#include "exchange/itunes/ITunesImportSettings.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

class MusicRepository;

// Keeps the computer library in step with the user's iTunes library: once per start, when enabled,
// the thread "Import" finds "iTunes Music Library.xml" below the user's music folder, runs a
// read-only first pass (PreParser), asks the user on the message thread when the library is new or
// has news (ImportITunesDialog), and imports in a second pass (iTunesImporter). A change message is
// broadcast when an import pass ended or was cancelled. Settings are read at construction and
// written back by the destructor, which stops the thread within 10000 ms. Registers itself with
// VantrelleHolder for its lifetime.
class iTunesImportManager : public juce::Thread, public juce::ChangeBroadcaster
{
public:
    iTunesImportManager();
    ~iTunesImportManager() override;

    // Starts the thread at JUCE's low priority when "lookForiTunes" is set.
    void startIfEnabled();
    // The thread's whole work: decide, ask and import. On the message thread it asks directly.
    void decideAndImport();
    // Cancels the running import pass at its next track or playlist (the progress tab's cancel).
    void cancelImport() { cancelRequested = true; }

    ITunesImportSettings& getSettings() { return settings; }
    // The first "iTunes Music Library.xml" (any letter case) below the music folder, or none.
    juce::File findLibraryFile() const;

private:
    void run() override;
    void decide(MusicRepository& repository, const juce::File& library);
    // The user's answer as ImportITunesDialog's flag word, asked on the message thread.
    int ask(bool reimport);
    void importWith(MusicRepository& repository, const juce::File& library, bool tracks, bool playlists,
                    int libraryTrackCount);

    ITunesImportSettings settings;
    const juce::File musicFolder;
    std::atomic<bool> cancelRequested{false};
};
