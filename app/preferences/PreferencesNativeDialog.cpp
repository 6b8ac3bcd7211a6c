/*
 * Loads the current settings into the preferences controls and writes them back only when the
 * dialog closes with Save. initDialog fills the lists and boxes, and dialogClosed reads the same
 * controls in the apply methods; in between, the controls alone hold the user's choices. Owners
 * are looked up again for saving, and a missing one shows as an unticked box or an empty selection
 * and is skipped on save. mep7000Applicable carries one fact from opening to saving: whether the
 * compatibility box may be applied.
 */
#include "app/preferences/PreferencesNativeDialog.h"

#include "app/localisation/LanguageManager.h"
#include "app/main/CommandTargets.h"
#include "app/native/ModalOnce.h"
#include "app/preferences/ITunesReimportChoice.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "exchange/mep7000/Compatibility.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <array>
#include <utility>

namespace
{
// Passes null through, so callers can chain it into withOwner without testing the sequencer first.
PositionAudioProcess* streamOf(ISequencerComponent* sequencer)
{
    return sequencer != nullptr ? sequencer->getStreamProcess() : nullptr;
}

IChannelLayoutComponent* mixLanes()
{
    auto* sequencer = mixSequencer();
    return sequencer != nullptr ? sequencer->getChannelLayout() : nullptr;
}

// Points at the object getSettings refers to, not at a copy, so applyITunesChoices changes the
// settings directly through it.
ITunesImportSettings* iTunesSettings()
{
    auto* manager = VantrelleHolder::getInstance()->getITunesImportManager();
    return manager != nullptr ? &manager->getSettings() : nullptr;
}

// The registered device link answers "/" while no device is connected.
bool isDeviceConnected()
{
    return RepositoryHolder::getDeviceFolderPath() != "/";
}

// Calls apply with the owner when it is there.
template <typename Owner, typename Apply>
void withOwner(Owner* owner, Apply apply)
{
    if (owner != nullptr)
        apply(*owner);
}

// Keep the array size equal to the number of rows: a spare element would be id 0 with a null key,
// which showTexts would try to translate. The two lists have no row because initDialog fills them.
constexpr std::array<std::pair<int, const char*>, 12> textKeys{{
    {PreferencesNativeDialog::autoScrollBox, "menu_item_title_auto_scroll"},
    {PreferencesNativeDialog::analysisBox, "menu_item_title_track_analyze"},
    {PreferencesNativeDialog::normalizeBox, "menu_item_title_normalize"},
    {PreferencesNativeDialog::vinylModeBox, "menu_item_title_vinyl_mode"},
    {PreferencesNativeDialog::mep7000Box, "menu_item_title_MEP7000_compatibility"},
    {PreferencesNativeDialog::unavailableTracksBox, "menu_item_title_show_unavailable_tracks"},
    {PreferencesNativeDialog::previewMarkersBox, "menu_item_title_show_preview_markers"},
    {PreferencesNativeDialog::iTunesBox, "preferences_look_for_iTunes"},
    {PreferencesNativeDialog::languageLabel, "menu_item_title_language"},
    {PreferencesNativeDialog::iTunesLabel, "preferences_iTunes_reimport"},
    {PreferencesNativeDialog::saveButton, "Save"},
    {PreferencesNativeDialog::cancelButton, "Cancel"},
}};
} // namespace

PreferencesNativeDialog::PreferencesNativeDialog(lm::LanguageManager& languages)
    : juce::NativeDialog("IDD_PREFERENCES_DIALOG", TRANS("preferences")), languages(languages)
{
}

PreferencesNativeDialog::PreferencesNativeDialog() : PreferencesNativeDialog(lm::LanguageManager::getInstance())
{
}

bool PreferencesNativeDialog::initDialog()
{
    // The call takes current as -1, and its value afterwards is the row to select. Each list is
    // filled before its selection is set, since the index refers to its rows.
    int current = -1;
    fillComboBox(languageList, languages.getLanguageNames(current));
    setComboBoxSelection(languageList, current);

    juce::StringArray choices;
    // Rows are added in Choice order, so a row index is also the choice value that
    // applyITunesChoices passes on.
    for (int choice = 0; choice < iTunesReimportChoice::count; ++choice)
        choices.add(TRANS(iTunesReimportChoice::textKey(choice)));
    fillComboBox(iTunesList, choices);
    auto* iTunes = iTunesSettings();
    // With asking off, tracks on and playlists off, row 2 is selected; without settings the index
    // is -1.
    setComboBoxSelection(iTunesList, iTunes != nullptr ? iTunesReimportChoice::fromSettings(*iTunes) : -1);
    setItemChecked(iTunesBox, iTunes != nullptr && iTunes->lookForITunes);
    setItemEnabled(iTunesList, isItemChecked(iTunesBox));

    showOwnerStates();
    showTexts();
    return true;
}

void PreferencesNativeDialog::showOwnerStates()
{
    auto* sequencer = mixSequencer();
    auto* stream = streamOf(sequencer);
    auto* lanes = mixLanes();
    auto* queue = VantrelleHolder::getTrackAnalyzerQueue();
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    setItemChecked(autoScrollBox, sequencer != nullptr && sequencer->isAutoScroll());
    setItemChecked(analysisBox, queue != nullptr && queue->isAnalyzeNotPrioritizedTracks());
    setItemChecked(normalizeBox, clipSwitches::useNormalization);
    setItemChecked(vinylModeBox, stream != nullptr && stream->isVinylMode());
    setItemChecked(unavailableTracksBox, tracks != nullptr && tracks->isShowingUnavailableTracks());
    setItemChecked(previewMarkersBox, lanes != nullptr && lanes->arePreviewMarkersShown());

    setItemChecked(mep7000Box, mep7000::isCompatibilityEnabled());
    if (!isDeviceConnected())
    {
        // Clearing the flag as well as disabling the box makes applyMep7000 return early, so Save
        // leaves the compatibility setting alone.
        setItemEnabled(mep7000Box, false);
        mep7000Applicable = false;
    }
}

void PreferencesNativeDialog::showTexts()
{
    for (const auto& [id, key] : textKeys)
        setItemText(id, TRANS(key));
}

bool PreferencesNativeDialog::commandReceived(int id)
{
    // This is the one box that changes another control at once; the others are simply read on
    // saving.
    if (id == iTunesBox)
        setItemEnabled(iTunesList, isItemChecked(iTunesBox));
    return false;
}

void PreferencesNativeDialog::dialogClosed(int result)
{
    // No setting is written while the dialog is open, so returning here discards the choices. The
    // apply methods read the controls, which must therefore still exist at this point.
    if (result != saveButton)
        return;
    applyLanguage();
    applyITunesChoices();
    applyPlaybackOptions();
    applyMep7000();
    applyViewOptions();
}

// Menus and views retranslate on the language-changed signal, which only a new language sends.
void PreferencesNativeDialog::applyLanguage()
{
    const int index = getComboBoxSelection(languageList);
    int current = -1;
    const auto names = languages.getLanguageNames(current);
    // Skips a missing selection (-1), an index beyond the names, and the language already in use,
    // so the signal is not sent for an unchanged language.
    if (index < 0 || index >= names.size() || names[index] == languages.getCurrentLanguage())
        return;
    // The language is switched before the signal goes out, so listeners that translate on it get
    // the new texts.
    languages.setLanguage(names[index]);
    GlobalParameterHolder::getInstance()->getLanguageChangedSignal().emit(languages.getCurrentLanguage());
}

void PreferencesNativeDialog::applyITunesChoices()
{
    withOwner(iTunesSettings(), [this](ITunesImportSettings& iTunes) {
        iTunes.lookForITunes = isItemChecked(iTunesBox);
        // An unticked box leaves the stored re-import flags as they were. Choice 3 turns asking
        // off and both import flags on; choice 0 turns asking on and leaves the import flags.
        if (isItemChecked(iTunesBox) && getComboBoxSelection(iTunesList) >= 0)
            iTunesReimportChoice::applyTo(iTunes, getComboBoxSelection(iTunesList));
    });
}

// Auto scroll, background analysis, normalisation and vinyl mode; vinyl mode, shown from the mix
// sequencer, goes to the player's sequencer too.
void PreferencesNativeDialog::applyPlaybackOptions()
{
    withOwner(mixSequencer(), [this](IMixSequencerComponent& sequencer) {
        sequencer.setAutoScroll(isItemChecked(autoScrollBox));
    });
    withOwner(VantrelleHolder::getTrackAnalyzerQueue(), [this](ITrackAnalyzerQueue& queue) {
        queue.setAnalyzeNotPrioritizedTracks(isItemChecked(analysisBox));
    });
    // This is a plain switch in clipSwitches with no owner to look up, so it is set
    // unconditionally.
    clipSwitches::useNormalization = isItemChecked(normalizeBox);
    for (auto* sequencer :
         {VantrelleHolder::getMixSequencerComponent(), VantrelleHolder::getPlayerSequencerComponent()})
        withOwner(streamOf(sequencer), [this](PositionAudioProcess& stream) {
            // Each sequencer is handled separately, so a missing one does not keep the other from
            // getting the new mode.
            stream.setVinylMode(isItemChecked(vinylModeBox));
        });
}

void PreferencesNativeDialog::applyViewOptions()
{
    withOwner(VantrelleHolder::getComputerTrackLibraryComponent(), [this](IComputerTrackLibraryComponent& tracks) {
        tracks.setShowingUnavailableTracks(isItemChecked(unavailableTracksBox));
    });
    // mixLanes gives null when there is no mix sequencer, and the marker setting is then skipped.
    withOwner(mixLanes(), [this](IChannelLayoutComponent& lanes) {
        lanes.setPreviewMarkersShown(isItemChecked(previewMarkersBox));
    });
}

// The device may have left since the dialog opened: the switch then fails, and the box is let go.
void PreferencesNativeDialog::applyMep7000()
{
    if (!mep7000Applicable)
        return;
    // A std::exception stops here so that applyViewOptions, which dialogClosed calls next, still
    // runs.
    try
    {
        mep7000::setCompatibilityEnabled(isItemChecked(mep7000Box));
    }
    catch (const std::exception&)
    {
    }
}

void showPreferences()
{
    // The flag is static so that a call arriving while the modal loop runs is handed the same one.
    // The dialog is built inside the lambda, so it exists only if the lambda is run.
    static bool open = false;
    runUnlessOpen(open, [] {
        PreferencesNativeDialog dialog;
        dialog.runModalLoop();
    });
}
