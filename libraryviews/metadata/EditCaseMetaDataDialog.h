#pragma once

#include "libraryviews/metadata/MixOrCaseMetaDataDialog.h"
#include "musicdb/records/CaseMd.h"

// The metadata dialog of cases (IDD_CASE_METADATA_DIALOG). A name typed for several cases goes to all.
class EditCaseMetaDataDialog : public MixOrCaseMetaDataDialog<tl::CaseMd>
{
public:
    EditCaseMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                           const std::vector<juce::int64>& listIds, int currentIndex);

private:
    void disableUnsharedControls() override {}
    std::uint64_t sharedFieldMask() const override;
};
