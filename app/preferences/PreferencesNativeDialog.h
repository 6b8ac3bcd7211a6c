#pragma once

#include "foundation/dialogs/NativeDialog.h"

namespace lm
{
class LanguageManager;
}

// The program's options on IDD_PREFERENCES_DIALOG. The dialog keeps none of them: each box shows
// the state of the object that owns the option (the sequencers, the analyser queue, the clips'
// normalisation switch, the device's MEP-7000 marker, the computer track library, the iTunes import
// manager, the language manager), and Save sets those states in a fixed order; the owners store
// them. Cancel, Escape and the close box change nothing. An owner that is not there shows its box
// unticked and is left out on Save.
//     PreferencesNativeDialog dialog;
//     dialog.runModalLoop();
class PreferencesNativeDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        saveButton = 1,
        cancelButton = 2,
        autoScrollBox = 100,
        analysisBox = 101,
        normalizeBox = 102,
        vinylModeBox = 103,
        mep7000Box = 104,
        unavailableTracksBox = 105,
        iTunesBox = 106,
        previewMarkersBox = 107,
        languageList = 1010,
        languageLabel = 1011,
        iTunesLabel = 1012,
        iTunesList = 1013
    };

    explicit PreferencesNativeDialog(lm::LanguageManager& languages);
    // The program's language manager.
    PreferencesNativeDialog();

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    void showTexts();
    void showOwnerStates();
    void applyLanguage();
    void applyITunesChoices();
    void applyPlaybackOptions(); // auto scroll, background analysis, normalisation, vinyl mode
    void applyMep7000();
    void applyViewOptions(); // unavailable tracks, preview markers

    lm::LanguageManager& languages;
    bool mep7000Applicable = true; // cleared when no device was connected as the dialog opened
};

// The preferences command: runs the dialog modally unless it is already open.
void showPreferences();
