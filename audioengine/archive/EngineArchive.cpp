// The archive forms of the graph core, the mixer and the volume process, instantiated for every
// archive kind of the program.
#include "audioengine/archive/EngineArchive.h"
#include "audioengine/archive/ProcessPointerLoading.h"
#include "foundation/serialization/ArchiveInstantiation.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/deque.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <exception>
#include <set>
#include <utility>
#include <vector>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

namespace vexolin::audioengine
{
namespace
{
// The processes that the containers of one archive have taken so far. A damaged or crafted
// archive can list one object in two places, or a null pointer, which no container may hold.
struct TakenProcesses
{
    std::set<const AudioProcess*> taken;
};
int takenProcessesKey;

} // namespace

void noteProcessLoadStarted(boost::archive::detail::helper_collection& archive, AudioProcess& process)
{
    auto& started = startedProcessesOf(archive);
    const void* const object = dynamic_cast<const void*>(&process);
    if (started.empty() || started.back().first != object)
        started.emplace_back(object, &process);
}

// A process whose item failed part of the way is in no list yet: it is deleted there.
template <class Archive>
void loadCollectionItem(Archive& archive, AudioProcess*& item)
{
    loadProcessPointer(archive, "item", item);
}

namespace
{
// Takes each loaded child that no container of the archive holds yet, even when the load failed
// part of the way; then throws what the load threw, or for a child refused.
template <class Archive>
void takeLoadedChildren(Archive& archive, std::deque<AudioProcess*>& children)
{
    std::deque<AudioProcess*> loaded;
    std::exception_ptr failure;
    try
    {
        archive >> make_nvp("Processes", loaded);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    auto& taken = archive.template find_helper<TakenProcesses>(&takenProcessesKey).taken;
    bool refused = false;
    for (AudioProcess* child : loaded)
    {
        const bool free = child != nullptr && taken.insert(child).second;
        if (free)
        {
            children.push_back(child);
            releaseFromOwnerOutsideLists(archive, child);
        }
        refused = refused || !free;
    }
    if (failure)
        std::rethrow_exception(failure);
    if (refused)
        throw boost::archive::archive_exception(boost::archive::archive_exception::pointer_conflict);
}

// Chains and mixers store their two bases one after the other.
template <class Archive, class Process>
void serializeProcessWithChildren(Archive& archive, Process& process)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(process));
    archive& make_nvp("AudioProcessContainer", base_object<AudioProcessContainer>(process));
}
} // namespace

template <class Archive>
void AudioProcess::serialize(Archive& archive, unsigned)
{
    bool isBypassed = bypassed;
    archive& make_nvp("Name", name);
    archive& make_nvp("Bypassed", isBypassed);
    bypassed = isBypassed;
}

template <class Archive>
void AudioProcessContainer::serialize(Archive& archive, unsigned)
{
    if constexpr (Archive::is_loading::value)
        clearProcesses(true);
    const std::lock_guard guard(lock);
    if constexpr (Archive::is_loading::value)
        takeLoadedChildren(archive, children);
    else
        archive << make_nvp("Processes", children);
}

template <class Archive>
void StreamedAudioProcess::serialize(Archive& archive, unsigned)
{
    serializeProcessWithChildren(archive, *this);
}

template <class Archive>
void AudioProcessMixer::serialize(Archive& archive, unsigned)
{
    serializeProcessWithChildren(archive, *this);
}

template <class Archive>
void VolumeAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
}

#define VANTRELLE_INSTANTIATE_FOR_ARCHIVE(Archive)                                                               \
    template void AudioProcess::serialize(Archive&, unsigned);                                                   \
    template void AudioProcessContainer::serialize(Archive&, unsigned);                                          \
    template void StreamedAudioProcess::serialize(Archive&, unsigned);                                           \
    template void AudioProcessMixer::serialize(Archive&, unsigned);                                              \
    template void VolumeAudioProcess::serialize(Archive&, unsigned);

VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_FOR_ARCHIVE)
} // namespace vexolin::audioengine

BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::StreamedAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::AudioProcessMixer)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::VolumeAudioProcess)
