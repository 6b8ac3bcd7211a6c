/*
 * Climbs from the direct parent towards the top-level component and stops at the first one that
 * passes a run-time cast to ITrackComponent.
 */
#include "app/timeline/FindParentTrackComponent.h"

#include "mixmodel/editor/ITrackComponent.h"

ITrackComponent* findParentTrackComponent(const juce::Component& component)
{
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* track = dynamic_cast<ITrackComponent*>(parent))
            return track;
    return nullptr;
}
