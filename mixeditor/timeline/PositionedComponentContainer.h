#pragma once

#include <juce_events/juce_events.h>

#include <vector>

class PositionedComponent;
class PositionedEvent;

// The process-wide list of every timeline block, in registration order, by which undo steps, twins
// and drags find the blocks that show an event. It owns no block, except in deleteDetached.
// Message thread only: no lock.
class PositionedComponentContainer : public juce::DeletedAtShutdown
{
public:
    ~PositionedComponentContainer() override;

    void registerComponent(PositionedComponent* block);
    // Removes the first entry of the block.
    void unregisterComponent(PositionedComponent* block);
    // The first other block that shows the same event, or null.
    PositionedComponent* findTwin(const PositionedComponent* block) const;
    // The first block showing the event that sits in a parent component, or null.
    PositionedComponent* findComponentForEvent(const PositionedEvent* event) const;
    std::vector<PositionedComponent*> getComponentsForEvent(const PositionedEvent* event) const;
    // Unregisters and deletes every block without a parent component.
    void deleteDetached();

    JUCE_DECLARE_SINGLETON(PositionedComponentContainer, false)

private:
    PositionedComponentContainer() = default;

    std::vector<PositionedComponent*> blocks;
};
