#pragma once

#include "audioengine/graph/AudioProcessContainer.h"

#include <vector>

namespace vexolin::audioengine
{
// The children of one type, in container order. The caller holds the container's lock while it
// uses them.
template <typename Process>
std::vector<Process*> processesOfType(AudioProcessContainer& container)
{
    std::vector<Process*> found;
    AudioProcess* process = nullptr;
    for (int i = 0; container.getProcess(i, &process); ++i)
        if (auto* typed = dynamic_cast<Process*>(process))
            found.push_back(typed);
    return found;
}
} // namespace vexolin::audioengine
