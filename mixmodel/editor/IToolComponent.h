#pragma once

#include "mixmodel/editor/IPositionedComponent.h"

class AutomatedAudioProcess;

// A tool block inside the track item of a clip.
class IToolComponent : public IPositionedComponent
{
public:
    // The enclosing track item.
    virtual IPositionedComponent* getTrackComponent() const = 0;
    // Makes the block show that automation lane; plain tool blocks do nothing.
    virtual void showAutomation(AutomatedAudioProcess& lane) = 0;
};
