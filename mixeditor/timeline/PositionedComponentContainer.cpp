/*
 * Keeps a list of the existing blocks and finds those that show a given event, by comparing event
 * pointers. Blocks add themselves when constructed and leave when destroyed, and searches go in
 * order of registration. The list owns nothing, yet deleteDetached destroys the blocks that have
 * no parent.
 */
#include "mixeditor/timeline/PositionedComponentContainer.h"

#include "mixeditor/timeline/PositionedComponent.h"

#include <algorithm>
#include <memory>

JUCE_IMPLEMENT_SINGLETON(PositionedComponentContainer)

PositionedComponentContainer::~PositionedComponentContainer()
{
    // Afterwards getInstanceWithoutCreating() gives null, which is what a block's destructor
    // checks.
    clearSingletonInstance();
}

void PositionedComponentContainer::registerComponent(PositionedComponent* block)
{
    blocks.push_back(block);
}

void PositionedComponentContainer::unregisterComponent(PositionedComponent* block)
{
    if (const auto found = std::find(blocks.begin(), blocks.end(), block); found != blocks.end())
        blocks.erase(found);
}

PositionedComponent* PositionedComponentContainer::findTwin(const PositionedComponent* block) const
{
    const auto* shown = block->getPositionedEvent();
    if (shown == nullptr)
        return nullptr;
    // The twin may be off its lane; callers that need it on one check its parent themselves.
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const PositionedComponent* other) {
        return other != block && other->getPositionedEvent() == shown;
    });
    return found != blocks.end() ? *found : nullptr;
}

PositionedComponent* PositionedComponentContainer::findComponentForEvent(const PositionedEvent* event) const
{
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const PositionedComponent* block) {
        // Only a block with a parent counts. A null event would match a block that shows none.
        return block->getPositionedEvent() == event && block->getParentComponent() != nullptr;
    });
    return found != blocks.end() ? *found : nullptr;
}

std::vector<PositionedComponent*> PositionedComponentContainer::getComponentsForEvent(const PositionedEvent* event) const
{
    std::vector<PositionedComponent*> showing;
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(showing),
                 [&](const PositionedComponent* block) { return block->getPositionedEvent() == event; });
    return showing;
}

// Having no parent is the test, not isDetached(), so a block kept off a lane must not be owned
// elsewhere when this runs.
void PositionedComponentContainer::deleteDetached()
{
    // Taken out first: each block's destructor unregisters it while the list is walked otherwise.
    const auto detached = std::stable_partition(blocks.begin(), blocks.end(), [](const PositionedComponent* block) {
        return block->getParentComponent() != nullptr;
    });
    std::vector<std::unique_ptr<PositionedComponent>> deleted;
    for (auto it = detached; it != blocks.end(); ++it)
        deleted.emplace_back(*it);
    // Erased before `deleted` goes out of scope, so the destructors find nothing left to
    // unregister.
    blocks.erase(detached, blocks.end());
}
