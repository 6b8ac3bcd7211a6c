#pragma once

#include "foundation/dialogs/NativeDialog.h"

// Tells that a track's audio file is missing and asks whether to locate it, on
// IDD_FILE_MISSING_DIALOG: Yes (1) locates, No (2) stops all further asking, Skip (1083) goes on with
// the next track. The check box (ticked at first) asks to relocate the neighbours of the track too.
class MissingTrackDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        messageText = 1081,
        autoLocateBox = 1082,
        skipButton = 1083
    };

    MissingTrackDialog(const juce::String& title, const juce::String& message);

    // The check box as the dialog closed.
    bool getAutoLocateRelated() const { return autoLocateRelated; }

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    const juce::String message;
    bool autoLocateRelated = true;
};
