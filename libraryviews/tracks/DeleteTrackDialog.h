#pragma once

#include "foundation/dialogs/NativeDialog.h"

// Asks whether to remove tracks from the computer library, on IDD_FILE_DELETE_DIALOG: Yes (1)
// removes, No (2) keeps them. The check box (clear at first) asks to send their audio files to the
// trash as well.
class DeleteTrackDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        messageText = 1079,
        moveToBinBox = 1080
    };

    DeleteTrackDialog(const juce::String& title, const juce::String& message);

    // The check box as the dialog closed; false until then.
    bool getMoveToBin() const { return moveToBin; }

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    const juce::String message;
    bool moveToBin = false;
};
