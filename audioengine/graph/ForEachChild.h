#pragma once

#include "audioengine/graph/AudioProcessContainer.h"

#include <mutex>

namespace vexolin::audioengine
{
// Visits the children of a container in order, holding its lock for the whole walk.
template <class Visit>
void forEachChild(AudioProcessContainer& container, Visit visit)
{
    const std::lock_guard guard(container.getLock());
    AudioProcess* child = nullptr;
    for (int index = 0; container.getProcess(index, &child); ++index)
        visit(*child);
}
} // namespace vexolin::audioengine
