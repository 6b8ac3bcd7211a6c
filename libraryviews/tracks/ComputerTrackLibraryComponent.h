#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"

class DiscIdManager;
class TrackImportManager;
class TrackAnalyzerQueue;

// The computer library's track view: it owns the program's track analyser queue, keeps the sort and
// the show-unavailable choice in the settings, follows the known volumes and repairs the tracks whose
// analysis broke once per installation. Message thread.
class ComputerTrackLibraryComponent : public TrackLibraryComponent, public IComputerTrackLibraryComponent
{
public:
    ComputerTrackLibraryComponent(MusicRepository& repository, DiscIdManager& discIds);
    ~ComputerTrackLibraryComponent() override;

    ITrackAnalyzerQueue* getTrackAnalyzerQueue() override;
    bool isShowingUnavailableTracks() override { return showUnavailableComputer; }
    void setShowingUnavailableTracks(bool showing) override;
    void saveSettings() override;
    void loadSettings() override;

    // Tracks whose analysis failed or whose file was unreadable lose their analysis flags once, so
    // that the analyser tries them again; missing-file and user-edit marks stay.
    void repairBrokenTracksOnce();

    // Imports run on the view's import thread, one at a time; the list refreshes when one ends.
    bool isImporting() override;
    // The choosers start from "LastDirectory" (else the home folder), keep the chosen place there
    // and return while the import runs.
    void importDirectory() override;
    void importFiles() override;
    // Shows "import_already_running_title" before throwing ImportAlreadyInProgressException; runs
    // the message loop in slices of up to 100 ms while waiting.
    void importFilesAndWait(const juce::StringArray& paths, bool recursive) override;

    // Audio files, or folders holding some at any depth, dropped on the view are imported once the
    // drop's own event has returned.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

protected:
    // Cases and mixes from the device.
    bool acceptsDescription(const juce::String& description) override;
    bool isImportRunning() override { return isImporting(); }

private:
    void importDroppedFiles(const juce::StringArray& files);
    juce::File chooserStart() const;
    void rememberDirectory(const juce::File& folder);

    bool showUnavailableComputer = true;
    std::unique_ptr<TrackAnalyzerQueue> analyzerQueue;
    lite::signals::ScopedConnection analysisProgress;
    lite::signals::ScopedConnection volumeChanges;
    // Last, so that a running import has stopped before anything else of the view goes.
    std::unique_ptr<TrackImportManager> importManager;
};
