#pragma once

// Export keys and class versions of the engine's archived processes, and how the loader constructs
// them. Include before archiving a process tree.
#include "audioengine/graph/StreamedAudioProcess.h"
#include "audioengine/processes/AudioProcessMixer.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "foundation/serialization/ClassSchema.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/serialization.hpp>
#include <boost/serialization/version.hpp>

#include <concepts>

namespace boost::archive::detail
{
class helper_collection;
}

#define VANTRELLE_ENGINE_ARCHIVE_IDENTITY(Class, entry)                                                          \
    BOOST_CLASS_VERSION(vexolin::audioengine::Class, archiving::schema::entry.version)                           \
    BOOST_CLASS_EXPORT_KEY2(vexolin::audioengine::Class, archiving::schema::entry.exportKey)

VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcess, audioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcessContainer, audioProcessContainer)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(StreamedAudioProcess, streamedAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcessMixer, audioProcessMixer)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(VolumeAudioProcess, volumeAudioProcess)

namespace vexolin::audioengine
{
// Notes with the loading archive that the load of `process` begins (loadCollectionItem in
// EngineArchive.cpp frees a process whose load fails part of the way).
void noteProcessLoadStarted(boost::archive::detail::helper_collection& archive, AudioProcess& process);
} // namespace vexolin::audioengine

namespace boost::serialization
{
// The loader builds processes under placeholder names until their "Name" element is read.
template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::StreamedAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::StreamedAudioProcess("noname");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::AudioProcessMixer* p, unsigned)
{
    ::new (p) vexolin::audioengine::AudioProcessMixer("noname");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::VolumeAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::VolumeAudioProcess("volume", -100.0f, 6.0f);
}

// Every process's own level of its stored form, loaded or saved, comes here first: boost passes the
// version as version_type, which this overload takes exactly and boost's own only through a
// conversion. A process loaded through a pointer gets here right after boost built it, before any
// of its elements is read.
template <class Archive, std::derived_from<vexolin::audioengine::AudioProcess> Process>
void serialize(Archive& archive, Process& process, version_type version)
{
    if constexpr (Archive::is_loading::value)
        vexolin::audioengine::noteProcessLoadStarted(archive, process);
    access::serialize(archive, process, version);
}
} // namespace boost::serialization
