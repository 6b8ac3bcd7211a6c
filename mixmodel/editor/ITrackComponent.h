#pragma once

#include "mixmodel/editor/IPositionedComponent.h"

class AudioClip;

// The timeline item of one track of a mix: its event is the clip.
class ITrackComponent : public IPositionedComponent
{
public:
    virtual AudioClip* getAudioClip() const = 0;
};
