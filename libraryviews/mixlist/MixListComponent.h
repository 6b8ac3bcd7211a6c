#pragma once

#include "app/miniwindows/MiniWindowContent.h"
#include "foundation/holders/IPanelComponents.h"
#include "libraryviews/mixlist/MixInfoWindowStandIn.h"
#include "libraryviews/mixlist/TrackInfoDialogStandIn.h"

#include <functional>
#include <memory>

class LibraryComponent;
class MixSequencerComponent;
class PlayList;

// The content of the mix list window: the open mix's info window on the left and its play list on
// the right. It answers the main window's commands for the play list and switches the main window
// to the mix view when the user starts working in a list that shows a mix. Message thread.
class MixListComponent : public MiniWindowContent, public IMixListComponent
{
public:
    // sequencer shows the open mix and computerLibrary gives the track and mix tabs; both outlive the
    // window. showMixView switches the main window to the mix view.
    MixListComponent(LibraryComponent& computerLibrary, MixSequencerComponent& sequencer,
                     std::function<void()> showMixView);
    ~MixListComponent() override;

    PlayList& getPlayList() { return *playList; }
    MixInfoWindowStandIn& getInfoWindow() { return infoWindow; }
    TrackInfoDialogStandIn& getTrackInfoDialog() { return trackInfoDialog; }

    // The window's commands.
    int getNumSelectedRows() override;
    void selectAll() override;
    void deselectAll() override;
    // Only while the play list holds the keyboard focus.
    void deleteSelected() override;
    bool canDeleteSelected() override;
    void addTracks(const juce::String& description) override;
    void revealSelectedTrackFile() override;
    // The track dialog over the selected rows, stepping through every row of the list; the library
    // is flushed and the track view refreshed when it ends with OK.
    void editSelectedTracksInfo() override;
    void languageChanged() override;
    void dropFileOnContent(const juce::File& file) override;
    void updatePublishButton(bool publishing) override;

    // The mini window.
    void contentFocused() override;
    bool isInitiallyOpen() override;

    void resized() override;
    void focusGained(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

private:
    void showMixViewWhenWorkingOnAMix();

    std::unique_ptr<PlayList> playList;
    LibraryComponent& library;
    int infoColumnWidth = 170;
    MixInfoWindowStandIn infoWindow;
    MixSequencerComponent& sequencer;
    std::function<void()> showMixView;
    TrackInfoDialogStandIn trackInfoDialog;
};
