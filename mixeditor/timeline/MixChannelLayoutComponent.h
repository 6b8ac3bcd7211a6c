#pragma once

#include "mixeditor/timeline/ChannelLayoutComponent.h"

// The mix view's channel layout, where the user edits: it keeps the preview-marker setting.
class MixChannelLayoutComponent : public ChannelLayoutComponent
{
public:
    // Reads "showPreviewMarkers".
    explicit MixChannelLayoutComponent(SequencerComponent* sequencer);
    // Writes "showPreviewMarkers".
    ~MixChannelLayoutComponent() override;

    // Removes the selected blocks one by one as one undo step; layoutChanged when a track went.
    bool deleteSelection() override;
    bool isEditable() override { return true; }
};
