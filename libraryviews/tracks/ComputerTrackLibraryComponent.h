#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"

class DiscIdManager;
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

    // The import of files (started from the choosers and drops) is not part of this view yet.
    bool isImporting() override { return false; }
    void importDirectory() override {}
    void importFiles() override {}
    void importFilesAndWait(const juce::StringArray& paths, bool recursive) override {}

    // Audio files, or folders holding some at any depth, dropped on the view are imported once the
    // drop's own event has returned.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

protected:
    // Cases and mixes from the device.
    bool acceptsDescription(const juce::String& description) override;

private:
    void importDroppedFiles(const juce::StringArray& files);

    bool showUnavailableComputer = true;
    std::unique_ptr<TrackAnalyzerQueue> analyzerQueue;
    lite::signals::ScopedConnection analysisProgress;
    lite::signals::ScopedConnection volumeChanges;
};
