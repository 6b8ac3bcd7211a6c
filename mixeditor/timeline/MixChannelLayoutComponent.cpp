/*
 * Keeps the preview-marker choice in the user settings between runs, and deletes the selected
 * blocks through the shared removal path.
 */
#include "mixeditor/timeline/MixChannelLayoutComponent.h"

#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/undo/JuceUndoManager.h"

MixChannelLayoutComponent::MixChannelLayoutComponent(SequencerComponent* owner) : ChannelLayoutComponent(owner)
{
    setPreviewMarkersShown(settings::getUserSettings().getBoolValue(settings::keys::showPreviewMarkers, false));
}

MixChannelLayoutComponent::~MixChannelLayoutComponent()
{
    settings::getUserSettings().setValue(settings::keys::showPreviewMarkers, arePreviewMarkersShown());
}

bool MixChannelLayoutComponent::deleteSelection()
{
    auto& selected = getBlockSelection();
    bool removedTrack = false;
    // Item 0 is taken afresh each time, because a removal deselects its block and, for a
    // transition, the twin as well.
    while (selected.getNumSelected() > 0)
    {
        PositionedComponent* block = selected.getSelectedItem(0);
        // Read before the removal, which deletes the block.
        const bool isTrack = block->getType() == IPositionedComponent::trackItem;
        if (removeComponent(block, true))
            removedTrack = removedTrack || isTrack;
        else
            selected.deselect(block); // a block that cannot go must not hold up the others
    }
    if (removedTrack)
        layoutChanged.emit();
    JuceUndoManager::getInstance()->beginNewTransaction({});
    return false;
}
