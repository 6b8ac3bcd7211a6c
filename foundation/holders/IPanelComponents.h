#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The panels of the main window beside the libraries, as the commands and the exchange reach them.
// Message thread only.

// The mix panel with its mix sequencer.
class IMixComponent
{
public:
    virtual ~IMixComponent() = default;

    virtual void deleteSelected() = 0;
    virtual bool canDeleteSelected() = 0;
    virtual bool isSleeveShown() = 0;
    // Shows or hides the sleeve and lays the panel out again.
    virtual void setSleeveShown(bool shown) = 0;
    virtual void languageChanged() = 0;
};

// The player panel with its player sequencer.
class IPlayerComponent
{
public:
    virtual ~IPlayerComponent() = default;

    virtual void deleteSelected() = 0;
    virtual bool canDeleteSelected() = 0;
};

// The play list of the open mix (a mini window's content).
class IMixListComponent
{
public:
    virtual ~IMixListComponent() = default;

    virtual int getNumSelectedRows() = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    virtual void deleteSelected() = 0;
    virtual bool canDeleteSelected() = 0;
    // Inserts the tracks of a tracks drag description (a paste) into the open mix.
    virtual void addTracks(const juce::String& description) = 0;
    virtual void revealSelectedTrackFile() = 0;
    virtual void editSelectedTracksInfo() = 0;
    virtual void languageChanged() = 0;
    // Hands the one file to the mix panel's file drop at (10, 10); an image becomes the mix sleeve.
    virtual void dropFileOnContent(const juce::File& file) = 0;
    // True while a publication runs, false afterwards: the mix info window relabels its button.
    virtual void updatePublishButton(bool publishing) = 0;
};

// The tracks of the shown case.
class ICaseListComponent
{
public:
    virtual ~ICaseListComponent() = default;

    virtual std::vector<juce::int64> getSelectedTrackIds() = 0;
    // Adds the tracks of a tracks drag description.
    virtual void addTracks(const juce::String& description) = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    virtual void languageChanged() = 0;
    virtual void editSelectedTracksInfo() = 0;
    virtual void revealSelectedTrackFile() = 0;
};
