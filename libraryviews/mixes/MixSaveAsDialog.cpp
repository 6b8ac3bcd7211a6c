/*
 * Runs the name dialog: initDialog fills the controls, commandReceived switches Save on and off as
 * the text changes, and dialogClosed stores the entered text. Until the closing, the name member
 * holds the text shown at first, which is what commandReceived compares with; askAgain therefore
 * has to come after it.
 */
#include "libraryviews/mixes/MixSaveAsDialog.h"

namespace
{
constexpr int saveButton = 1, cancelButton = 2;
}

MixSaveAsDialog::MixSaveAsDialog(const juce::String& labelText, const juce::String& shownName, bool sameNameAllowed)
    : juce::NativeDialog("IDD_SAVE_AS_DIALOG", TRANS("save_mix_new")),
      label(labelText),
      name(shownName),
      allowSameName(sameNameAllowed)
{
}

std::unique_ptr<MixSaveAsDialog> MixSaveAsDialog::askAgain() const
{
    return std::make_unique<MixSaveAsDialog>(label, name, allowSameName);
}

bool MixSaveAsDialog::initDialog()
{
    setItemText(labelText, label);
    if (name.isNotEmpty())
        setItemText(nameField, name);
    setItemText(saveButton, TRANS("save"));
    setItemText(cancelButton, TRANS("cancel"));
    // Without allowSameName Save starts disabled, because the field still holds the name it must
    // differ from.
    setItemEnabled(saveButton, allowSameName);
    selectAllAndFocus(nameField);
    return false; // the focus is set
}

bool MixSaveAsDialog::commandReceived(int id)
{
    if (allowSameName || id != nameField)
        return false;
    setItemEnabled(saveButton, getItemText(nameField, {}) != name);
    return true;
}

void MixSaveAsDialog::dialogClosed(int)
{
    name = getItemText(nameField, {});
}
