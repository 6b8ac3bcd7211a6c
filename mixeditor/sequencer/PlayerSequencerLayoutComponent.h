#pragma once

#include "mixeditor/sequencer/SequencerLayoutComponent.h"
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"

#include <memory>

// The player sequencer's lanes: a player channel layout, which takes no edits, above the time bar's band.
class PlayerSequencerLayoutComponent : public SequencerLayoutComponent
{
public:
    explicit PlayerSequencerLayoutComponent(SequencerComponent* sequencer)
        : SequencerLayoutComponent(std::make_unique<PlayerChannelLayoutComponent>(sequencer))
    {
    }
};
