#pragma once

#include "audioengine/graph/AudioProcess.h"

#include <boost/serialization/nvp.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace boost::archive::detail
{
class helper_collection;
}

// How the loader treats the process a pointer element defines. Boost builds that process before it
// reads the process's elements and, when they fail, neither frees it nor hands it back; and a
// pointer element outside any process list (a loop's "Parent") may define a process that no list
// takes afterwards, in a hand-made or damaged text.
namespace vexolin::audioengine
{
// The processes whose load began inside the pointer elements now being loaded, in that order, each
// with the address of its full object (noteProcessLoadStarted in EngineArchive.h adds them).
using StartedProcesses = std::vector<std::pair<const void*, AudioProcess*>>;
StartedProcesses& startedProcessesOf(boost::archive::detail::helper_collection& archive);

// While no list of the archive has taken `process`, `release` is the way to take it from the owner
// that keeps it meanwhile; releaseFromOwnerOutsideLists calls it when a list takes the process.
void noteOwnedOutsideLists(boost::archive::detail::helper_collection& archive, const AudioProcess* process,
                           std::function<void()> release);
void releaseFromOwnerOutsideLists(boost::archive::detail::helper_collection& archive, const AudioProcess* process);

// Loads the pointer element `name`; returns the process it defined, or nullptr when it referred to
// an earlier one. A process it began and failed to finish is deleted before the failure passes on:
// the first process started since the element began, if the pointer holds it (by the address of its
// full object until boost turns that into the process's address, by the latter after).
template <class Archive, class Process>
AudioProcess* loadProcessPointer(Archive& archive, const char* name, Process*& pointer)
{
    auto& started = startedProcessesOf(archive);
    const std::size_t before = started.size();
    try
    {
        archive >> boost::serialization::make_nvp(name, pointer);
    }
    catch (...)
    {
        if (started.size() > before)
        {
            const auto [object, process] = started[before];
            if (static_cast<const void*>(pointer) == object || pointer == process)
            {
                delete process;
                pointer = nullptr;
            }
        }
        started.resize(before);
        throw;
    }
    AudioProcess* const defined = started.size() > before && pointer != nullptr && pointer == started[before].second
                                      ? started[before].second
                                      : nullptr;
    started.resize(before);
    return defined;
}

// Loads a pointer element outside any process list. A process the element defines is kept by
// `owner` until a list of the archive takes it, so that it is freed whether or not the load
// completes; a process it refers to stays with its owner.
template <class Archive, class Process>
void loadProcessKeptUntilListed(Archive& archive, const char* name, Process*& pointer, std::unique_ptr<Process>& owner)
{
    if (loadProcessPointer(archive, name, pointer) == nullptr)
        return;
    owner.reset(pointer);
    noteOwnedOutsideLists(archive, pointer, [&owner] { (void)owner.release(); });
}
} // namespace vexolin::audioengine
