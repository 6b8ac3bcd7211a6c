#pragma once

#include "foundation/errors/RelleException.h"

#include <juce_core/juce_core.h>

#include <vector>

class ITrackAnalyzerQueue;

// Thrown by importFilesAndWait when an import already runs (the user has been told) and when the
// program is asked to quit while the caller waits.
RELLE_DECLARE_EXCEPTION(ImportAlreadyInProgressException, RelleException)
RELLE_DECLARE_EXCEPTION(QuitException, RelleException)

// A track library view (computer or device) as the exchange, the commands and the frame reach it.
// Message thread only.
class ITrackLibraryComponent
{
public:
    virtual ~ITrackLibraryComponent() = default;

    // Re-reads the view's track list and repaints.
    virtual void refresh() = 0;
    virtual std::vector<juce::int64> getSelectedTrackIds() = 0;
    virtual bool hasSelection() = 0;
    virtual void editSelectedTracksInfo() = 0;
    virtual void revealSelectedTrackFile() = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    // Filters the list by the text and reloads it.
    virtual void setSearchText(const juce::String& text) = 0;
    virtual void clearSearch() = 0;
    // Selects the track and scrolls to it.
    virtual void showTrack(juce::int64 trackId) = 0;
    // The analyser queue the computer track library owns; null in a view without one.
    virtual ITrackAnalyzerQueue* getTrackAnalyzerQueue() = 0;
};

// The computer's track library view: the one entry for importing audio files.
class IComputerTrackLibraryComponent : public virtual ITrackLibraryComponent
{
public:
    // Whether tracks whose files are missing are listed (the setting "showingUnavailableTracks2").
    virtual bool isShowingUnavailableTracks() = 0;
    virtual void setShowingUnavailableTracks(bool showing) = 0;

    virtual bool isImporting() = 0;
    // Each asks the user with a chooser, then imports what was chosen.
    virtual void importDirectory() = 0;
    virtual void importFiles() = 0;
    // Imports the paths (folders searched when recursive) on the library's import thread and keeps
    // the message loop running until it ends. Throws ImportAlreadyInProgressException or QuitException.
    virtual void importFilesAndWait(const juce::StringArray& paths, bool recursive) = 0;
};
