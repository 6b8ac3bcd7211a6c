#pragma once

#include "mixeditor/timeline/PositionedComponent.h"

#include <memory>

class AudioClip;
class ChannelLayoutComponent;
class TransitionAudioProcess;

// Makes the blocks that a channel layout shows for the events of its document. The layout holds one
// and makes every block through it. This base makes a TrackComponent per clip, a TransitionComponent
// per transition view and a tool block per tool (the component builder's, or a bare block of the
// tool's kind for a code it does not know).
class BlockFactory
{
public:
    virtual ~BlockFactory() = default;

    // forMix: the layout is the mix view's (its track blocks carry their envelope editors).
    virtual std::unique_ptr<PositionedComponent> createTrackBlock(ChannelLayoutComponent& layout, AudioClip& clip,
                                                                  bool forMix);
    // The block of a track dragged in from the library (a one-item drag description), or null.
    virtual std::unique_ptr<PositionedComponent> createTrackBlockFromDescription(ChannelLayoutComponent& layout,
                                                                                 const juce::String& description);
    // One of the two twin blocks of the transition.
    virtual std::unique_ptr<PositionedComponent> createTransitionBlock(ChannelLayoutComponent& layout,
                                                                       TransitionAudioProcess& transition);
    virtual std::unique_ptr<PositionedComponent> createToolBlock(ChannelLayoutComponent& layout, PositionedEvent& tool);
};

// The IPositionedComponent::Type of a tool event: loop, reverse and ignore by their process, any
// other (effect, filter and equaliser wrappers) the effect kind.
int toolKindOf(PositionedEvent& tool);
