#pragma once

#include "libraryviews/metadata/MixOrCaseMetaDataDialog.h"
#include "musicdb/records/MixMd.h"

#include <juce_graphics/juce_graphics.h>

// The metadata dialog of mixes (IDD_MIX_METADATA_DIALOG), with the shown mix's sleeve picture at
// 150 x 150, or a light grey framed placeholder. Several mixes never share a name.
class EditMixMetaDataDialog : public MixOrCaseMetaDataDialog<tl::MixMd>
{
public:
    enum
    {
        pictureControl = 1050,
        pictureSize = 150
    };

    EditMixMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                          const std::vector<juce::int64>& listIds, int currentIndex);

private:
    void prepareDialog() override;
    void showFacts(const tl::MixMd& record) override;
    void disableUnsharedControls() override;
    std::uint64_t sharedFieldMask() const override { return commonSharedFields(); }

    // The stored picture scaled into the picture frame; invalid when the mix has none that loads.
    juce::Image framedPicture(int imageId);

    juce::Image placeholder;
};
