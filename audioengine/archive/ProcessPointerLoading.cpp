#include "audioengine/archive/ProcessPointerLoading.h"

#include <boost/archive/detail/helper_collection.hpp>

#include <map>

namespace vexolin::audioengine
{
namespace
{
struct StartedProcessesHelper
{
    StartedProcesses started;
};
int startedProcessesKey;

// Each process defined outside any list and not yet taken by one, with the way to take it from
// the owner that keeps it meanwhile.
struct OwnedOutsideLists
{
    std::map<const AudioProcess*, std::function<void()>> releases;
};
int ownedOutsideListsKey;
} // namespace

StartedProcesses& startedProcessesOf(boost::archive::detail::helper_collection& archive)
{
    return archive.find_helper<StartedProcessesHelper>(&startedProcessesKey).started;
}

void noteOwnedOutsideLists(boost::archive::detail::helper_collection& archive, const AudioProcess* process,
                           std::function<void()> release)
{
    archive.find_helper<OwnedOutsideLists>(&ownedOutsideListsKey).releases[process] = std::move(release);
}

void releaseFromOwnerOutsideLists(boost::archive::detail::helper_collection& archive, const AudioProcess* process)
{
    auto& releases = archive.find_helper<OwnedOutsideLists>(&ownedOutsideListsKey).releases;
    const auto found = releases.find(process);
    if (found == releases.end())
        return;
    found->second();
    releases.erase(found);
}
} // namespace vexolin::audioengine
