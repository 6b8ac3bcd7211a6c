/*
 * Fits the shared metadata dialog to cases and adds the name to the fields that several cases
 * share.
 */
#include "libraryviews/metadata/EditCaseMetaDataDialog.h"

EditCaseMetaDataDialog::EditCaseMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                                               const std::vector<juce::int64>& listIds, int currentIndex)
    : MixOrCaseMetaDataDialog("IDD_CASE_METADATA_DIALOG", "case_", title, selectedIds, listIds, currentIndex)
{
}

std::uint64_t EditCaseMetaDataDialog::sharedFieldMask() const
{
    constexpr std::uint64_t nameField = 1; // the name is the first column after the key
    // The OR keeps the common fields and sets the lowest bit as well.
    return commonSharedFields() | nameField;
}
