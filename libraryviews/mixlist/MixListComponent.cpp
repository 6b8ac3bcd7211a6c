/*
 * Places the info window beside the playlist of the open mix and passes the window's commands on
 * to that playlist. The playlist calls back through the functions in its Owner for editing and
 * revealing tracks, where selected rows are turned into track ids. Keyboard focus arriving
 * anywhere inside switches the program to the mix view, provided the mix has clips.
 */
#include "libraryviews/mixlist/MixListComponent.h"

#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/metadata/EditTrackMetaDataDialog.h"
#include "libraryviews/mixlist/PlayList.h"
#include "libraryviews/panels/MixComponent.h"
#include "libraryviews/tracks/TrackFileReveal.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "musicdb/repository/MusicRepository.h"

MixListComponent::MixListComponent(LibraryComponent& computerLibrary, MixSequencerComponent& sequencer,
                                   std::function<void()> showMixView)
    : library(computerLibrary), sequencer(sequencer), showMixView(std::move(showMixView))
{
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be named through this. The callbacks capture this as well, which holds because the playlist
    // is owned here.
    PlayList::Owner owner{this->showMixView, [this] { editSelectedTracksInfo(); },
                          [this] { revealSelectedTrackFile(); }};
    playList = std::make_unique<PlayList>(sequencer, computerLibrary, std::move(owner));
    addAndMakeVisible(*playList);
    infoWindow = std::make_unique<MixInfoWindow>(*computerLibrary.getMixTab());
    addAndMakeVisible(*infoWindow);
}

MixListComponent::~MixListComponent() = default;

int MixListComponent::getNumSelectedRows()
{
    return playList->getTableListBox().getNumSelectedRows();
}

void MixListComponent::selectAll()
{
    // The end lies far beyond any real row; the list box limits it to the rows it has.
    playList->getTableListBox().selectRangeOfRows(0, 0x7fffffff);
}

void MixListComponent::deselectAll()
{
    playList->getTableListBox().deselectAllRows();
}

// Acts only while the focus is inside the playlist, so a delete command given elsewhere does not
// remove tracks from the mix.
void MixListComponent::deleteSelected()
{
    if (playList->hasKeyboardFocus(true))
        playList->deleteSelected();
}

bool MixListComponent::canDeleteSelected()
{
    return playList->hasKeyboardFocus(true) && playList->hasSelection();
}

void MixListComponent::addTracks(const juce::String& description)
{
    playList->addTracksFromDescription(description);
}

// With several rows selected, only the first one's file is revealed.
void MixListComponent::revealSelectedTrackFile()
{
    const auto selected = playList->getSelectedRows();
    auto* repository = MusicRepository::getCurrent();
    if (!selected.isEmpty() && repository != nullptr)
        revealTrackFile(*repository, playList->getTrackIdOfRow(selected[0]));
}

// Edits the selected tracks in a modal dialog that can also move through the whole playlist. The
// dialog starts at the row of the first selected track, and the list's selection follows it from
// there.
void MixListComponent::editSelectedTracksInfo()
{
    std::vector<juce::int64> ids;
    const auto selected = playList->getSelectedRows();
    for (int i = 0; i < selected.size(); ++i)
        ids.push_back(playList->getTrackIdOfRow(selected[i]));
    if (ids.empty())
        return;
    const int index = playList->findRowOfTrack(ids.front());
    // The safe pointer turns to null when the playlist is deleted, so a late call does nothing.
    auto selectRow = [list = juce::Component::SafePointer<PlayList>(playList.get())](int row) {
        if (list != nullptr)
        {
            list->getTableListBox().selectRow(row, false, true);
            list->getTableListBox().scrollToEnsureRowIsOnscreen(row);
        }
    };
    const int result = runTrackInfoDialog(
        {juce::translate("edit_track_title"), ids, playList->getAllTrackIds(), index, std::move(selectRow)});
    // Any result but 1 ends here, without flushing or refreshing.
    if (result != 1)
        return;
    // The flush comes before the track tab reads its tracks again.
    if (auto* repository = MusicRepository::getCurrent())
        repository->flush();
    library.getTrackTab()->refresh();
}

int MixListComponent::runEditTrackMetaDataDialog(TrackInfoRequest request)
{
    EditTrackMetaDataDialog dialog(request.title, request.trackIds, request.allTrackIds, request.index);
    // Declared after the dialog and so destroyed before it: the row callback is connected only
    // while the dialog runs.
    const lite::signals::ScopedConnection following = dialog.currentIndexChanged.connect(request.rowChanged);
    return dialog.runModalLoop();
}

void MixListComponent::languageChanged()
{
    playList->rebuildColumns();
    infoWindow->languageChanged();
}

void MixListComponent::dropFileOnContent(const juce::File& file)
{
    // Without a mix component the dropped file is ignored.
    if (auto* mixPanel = dynamic_cast<MixComponent*>(VantrelleHolder::getMixComponent()))
        mixPanel->dropFileOnContent(file);
}

void MixListComponent::updatePublishButton(bool publishing)
{
    infoWindow->setPublishing(publishing);
}

void MixListComponent::contentFocused()
{
    playList->getTableListBox().grabKeyboardFocus();
}

bool MixListComponent::isInitiallyOpen()
{
    // Open by default, as long as the setting has not been stored.
    return settings::getUserSettings().getBoolValue(settings::keys::showMixesMiniWindow, true);
}

void MixListComponent::resized()
{
    infoWindow->setBounds(0, 0, infoColumnWidth, getHeight());
    // Leaves one pixel free above and below: at a height of 100 the playlist starts at 1 and is 98
    // high.
    playList->setBounds(infoColumnWidth, 1, getWidth() - infoColumnWidth, getHeight() - 2);
}

void MixListComponent::focusGained(FocusChangeType)
{
    showMixViewWhenWorkingOnAMix();
}

void MixListComponent::focusOfChildComponentChanged(FocusChangeType)
{
    showMixViewWhenWorkingOnAMix();
    // canDeleteSelected depends on the focus, so the menus have to be updated when it moves.
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}

// Focus changes are reported on losing focus too, so it is checked that the focus is really
// inside. An empty mix does not switch the view.
void MixListComponent::showMixViewWhenWorkingOnAMix()
{
    auto* layout = dynamic_cast<ChannelLayoutComponent*>(sequencer.getChannelLayout());
    if (hasKeyboardFocus(true) && layout != nullptr && layout->getNumClips() > 0 && showMixView)
        showMixView();
}
