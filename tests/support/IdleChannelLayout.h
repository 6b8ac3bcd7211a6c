#pragma once

#include "mixmodel/editor/IChannelLayoutComponent.h"

#include <functional>
#include <vector>

// A channel layout without items: the item operations find, add, remove and collect nothing, for
// fakes that only answer what their tests ask. Interface is the layout kind it stands in for
// (IChannelLayoutComponent or one of its subclasses).
template <typename Interface>
class IdleChannelLayoutOf : public Interface
{
public:
    IPositionedComponent* findComponentForEvent(PositionedEvent&) override { return nullptr; }
    bool addComponentForEvent(PositionedEvent*, PositionedEvent*) override { return false; }
    bool removeComponent(IPositionedComponent*, bool) override { return false; }
    bool removeComponentAt(int, bool) override { return false; }
    std::vector<IPositionedComponent*> getSelection() override { return {}; }
    int getClipIndex(AudioClip*) override { return 0; }
    void moveComponentTo(IPositionedComponent*, double) override {}
    int getNumClips() override { return 0; }
    bool arePreviewMarkersShown() override { return false; }
    void setPreviewMarkersShown(bool) override {}
    void collectComponents(int, int, std::vector<IPositionedComponent*>&) override {}
    lite::signals::Connection connectTypeBroughtToFront(std::function<void(int)>) override { return {}; }
};
