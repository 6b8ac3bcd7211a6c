/*
 * Keeps the clip's play-out and the drawn wave in step with a position tool's block while it is
 * placed, resized and dropped. A refused place during a drag can switch the event's processor off,
 * and the end of the drag switches it on again; both go through setProcessorEnabled, which
 * notifies only on a real change. New bounds redraw the track's wave, and a dragged end edge also
 * refreshes the next track block.
 */
#include "mixeditor/tools/PositionToolComponent.h"

#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/tools/PositionToolProcess.h"

PositionToolComponent::PositionToolComponent(const juce::String& name, ChannelLayoutComponent* layout,
                                             PositionedEvent* event, juce::Colour colour, int type)
    : ToolComponent(name, layout, event, colour, type, true)
{
}

PositionToolProcess* PositionToolComponent::getPositionTool() const
{
    // The result is null when there is no event or it is of another kind, so callers have to check
    // it.
    return dynamic_cast<PositionToolProcess*>(getPositionedEvent());
}

AudioClip* PositionToolComponent::getClip() const
{
    TrackComponent* track = findTrackComponent();
    return track != nullptr ? track->getClip() : nullptr;
}

void PositionToolComponent::updateBounds()
{
    ToolComponent::updateBounds();
    if (TrackComponent* track = findTrackComponent())
        track->refreshWave();
}

bool PositionToolComponent::canBePlacedAt(double start, double end)
{
    // The base's answer is returned unchanged; this override adds only the switching of the
    // processor.
    const bool placeable = ToolComponent::canBePlacedAt(start, end);
    // A keyboard move is over at once and a release takes back a refused place: only a press
    // drags the tool where it would collide.
    if (isMouseDown() && currentDragMode() != bodyDrag)
        setProcessorEnabled(placeable);
    return placeable;
}

void PositionToolComponent::attachedToTrack()
{
    ToolComponent::attachedToTrack();
    refreshAfterToolResize();
}

void PositionToolComponent::dragFinished()
{
    ToolComponent::dragFinished();
    refreshAfterToolResize();
    // This runs after every drag, whatever its mode, since a tool switched off on the way would
    // otherwise stay silent.
    setProcessorEnabled(true);
}

void PositionToolComponent::setProcessorEnabled(bool enabled)
{
    PositionToolProcess* tool = getPositionTool();
    // Mouse moves ask for the same state again and again; returning here spares a rebuild of the
    // map for each of them.
    if (tool == nullptr || tool->enabled == enabled)
        return;
    tool->enabled = enabled;
    // The map, the clip's length and the track block follow the tool's changes.
    tool->notifyEndAndLength();
}

void PositionToolComponent::refreshAfterToolResize()
{
    TrackComponent* track = findTrackComponent();
    if (track != nullptr && getChannelLayout() != nullptr && endEdgeWasDragged())
        getChannelLayout()->refreshNextTrackBlock(track);
}

bool PositionToolComponent::endEdgeWasDragged() const
{
    return currentDragMode() == rightEdgeDrag;
}
