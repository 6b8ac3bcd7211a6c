#pragma once

#include "app/miniwindows/MiniWindowContent.h"
#include "foundation/holders/IPanelComponents.h"
#include "libraryviews/info/MixInfoWindow.h"

#include <functional>
#include <memory>
#include <vector>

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

    // What the track dialog is opened with; rowChanged follows the dialog's steps through the list.
    struct TrackInfoRequest
    {
        juce::String title;
        std::vector<juce::int64> trackIds;    // the tracks to edit
        std::vector<juce::int64> allTrackIds; // the list to step through
        int index = -1;
        std::function<void(int row)> rowChanged;
    };
    // Runs the track dialog and answers 1 for OK; the program's metadata dialog unless replaced.
    std::function<int(TrackInfoRequest)> runTrackInfoDialog = runEditTrackMetaDataDialog;

    PlayList& getPlayList() { return *playList; }
    MixInfoWindow& getInfoWindow() { return *infoWindow; }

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
    static int runEditTrackMetaDataDialog(TrackInfoRequest request);
    void showMixViewWhenWorkingOnAMix();

    std::unique_ptr<PlayList> playList;
    LibraryComponent& library;
    int infoColumnWidth = 170;
    std::unique_ptr<MixInfoWindow> infoWindow;
    MixSequencerComponent& sequencer;
    std::function<void()> showMixView;
};
