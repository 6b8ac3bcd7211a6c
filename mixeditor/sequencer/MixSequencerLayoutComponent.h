#pragma once

#include "mixeditor/sequencer/SequencerLayoutComponent.h"
#include "mixeditor/timeline/MixChannelLayoutComponent.h"

#include <memory>

// The mix sequencer's lanes: a mix channel layout, editable, above the time bar's band.
class MixSequencerLayoutComponent : public SequencerLayoutComponent
{
public:
    explicit MixSequencerLayoutComponent(SequencerComponent* sequencer)
        : SequencerLayoutComponent(std::make_unique<MixChannelLayoutComponent>(sequencer))
    {
    }
};
