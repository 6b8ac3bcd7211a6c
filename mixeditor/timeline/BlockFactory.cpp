/*
 * Turns the events of a mix into timeline blocks by handing each kind to its own builder; the
 * caller owns the returned block until it gives it to a lane. A tool goes through two stages: the
 * tool builder is asked first, and if it makes nothing a plain block is built whose kind comes
 * from toolKindOf.
 */
#include "mixeditor/timeline/BlockFactory.h"

#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/blocks/TrackComponentCreation.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixeditor/tools/ToolComponent.h"
#include "mixeditor/tools/ToolFactory.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"

namespace
{
constexpr juce::uint32 toolColour = 0xff7ab85a;
}

std::unique_ptr<PositionedComponent> BlockFactory::createTrackBlock(ChannelLayoutComponent& layout, AudioClip& clip,
                                                                    bool forMix)
{
    return createTrackComponent(&layout, &clip, forMix);
}

std::unique_ptr<PositionedComponent> BlockFactory::createTrackBlockFromDescription(ChannelLayoutComponent& layout,
                                                                                   const juce::String& description)
{
    return createTrackComponentFromDescription(&layout, description);
}

std::unique_ptr<PositionedComponent> BlockFactory::createTransitionBlock(ChannelLayoutComponent& layout,
                                                                         TransitionAudioProcess& transition)
{
    // The layout calls this twice with the same transition, once for each twin.
    return createTransitionComponent(&layout, &transition);
}

std::unique_ptr<PositionedComponent> BlockFactory::createToolBlock(ChannelLayoutComponent& layout,
                                                                   PositionedEvent& tool)
{
    // The builder hands out a raw pointer, which the unique_ptr takes over here.
    if (ToolComponent* block = buildToolComponent(&layout, &tool))
        return std::unique_ptr<PositionedComponent>(block);
    // A tool of a code no block knows still shows, as a bare block of its kind.
    return std::make_unique<PositionedComponent>("Tool", &layout, &tool, juce::Colour(toolColour), toolKindOf(tool),
                                                 true);
}

int toolKindOf(PositionedEvent& tool)
{
    // The casts test the dynamic type, so a class derived from one of these processes counts as
    // that kind too; a tool that matches none falls through to fxItem.
    if (dynamic_cast<LoopAudioProcess*>(&tool) != nullptr)
        return IPositionedComponent::loopItem;
    if (dynamic_cast<ReversalAudioProcess*>(&tool) != nullptr)
        return IPositionedComponent::reverseItem;
    if (dynamic_cast<IgnoreAudioProcess*>(&tool) != nullptr)
        return IPositionedComponent::ignoreItem;
    return IPositionedComponent::fxItem;
}
