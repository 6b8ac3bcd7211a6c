/*
 * Sorts a drag description into a block kind, testing for a track element before the tool-bar
 * words.
 */
#include "mixeditor/timeline/DragSourceKind.h"

#include "app/toolbars/ToolTypeButtons.h"
#include "mixmodel/editor/IPositionedComponent.h"

int getDragSourceKind(const juce::String& description)
{
    if (description.contains("<track"))
        return IPositionedComponent::trackItem;
    return toolTypeNamed(description);
}
