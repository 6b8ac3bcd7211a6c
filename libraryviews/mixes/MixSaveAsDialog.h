#pragma once

#include "foundation/dialogs/NativeDialog.h"

#include <memory>

// Asks for the name of the open mix, on IDD_SAVE_AS_DIALOG, titled with the "save_mix_new" text: the
// label, the edit field showing the name at first, Save (1) and Cancel (2). Without allowSameName,
// Save waits until the text differs from the name shown at first (an emptied field differs too).
class MixSaveAsDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        labelText = 1000,
        nameField = 1001
    };

    MixSaveAsDialog(const juce::String& label, const juce::String& name, bool allowSameName);

    // The entered text once the dialog has closed; the name shown at first until then.
    juce::String getName() const { return name; }
    // The same question again, showing the text entered here.
    std::unique_ptr<MixSaveAsDialog> askAgain() const;

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    const juce::String label;
    juce::String name;
    const bool allowSameName;
};
