#pragma once

#include "mixeditor/tools/ToolComponent.h"

class AudioClip;
class PositionToolProcess;

// The block of a loop or reverse tool: a tool block without wrapper or envelopes whose event bends
// the clip's play-out through its position map (the event is the map's position processor). While
// the user drags it onto a block it collides with it is silent (its processor off) until the drag
// ends. Moving or resizing it changes the clip's wave, so the track block draws its wave again.
class PositionToolComponent : public ToolComponent
{
public:
    PositionToolComponent(const juce::String& name, ChannelLayoutComponent* layout, PositionedEvent* event,
                          juce::Colour colour, int type);

    PositionToolProcess* getPositionTool() const;
    // The clip of the enclosing track block, or null while the block is not attached to one.
    AudioClip* getClip() const;

    // PositionedComponent.
    void updateBounds() override;
    // Silences the tool while a press drags it to a place it cannot be put.
    bool canBePlacedAt(double start, double end) override;
    void attachedToTrack() override;
    // Refreshes the following track after an end-edge resize; the tool plays again.
    void dragFinished() override;

protected:
    // Switches the tool in or out of the clip's position map, which is rebuilt on a change.
    void setProcessorEnabled(bool enabled);
    // The track block after this block's track is refreshed when the end edge was dragged (the
    // clip's play-out length changed).
    void refreshAfterToolResize();
    virtual bool endEdgeWasDragged() const;
};
