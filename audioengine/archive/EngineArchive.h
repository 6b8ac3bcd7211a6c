#pragma once

// Export keys and class versions of the engine's archived processes, and how the loader constructs
// them. Include before archiving a process tree.
#include "audioengine/graph/StreamedAudioProcess.h"
#include "audioengine/processes/AudioProcessMixer.h"
#include "audioengine/processes/VolumeAudioProcess.h"
#include "foundation/serialization/ClassSchema.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

#define VANTRELLE_ENGINE_ARCHIVE_IDENTITY(Class, entry)                                                          \
    BOOST_CLASS_VERSION(vexolin::audioengine::Class, archiving::schema::entry.version)                           \
    BOOST_CLASS_EXPORT_KEY2(vexolin::audioengine::Class, archiving::schema::entry.exportKey)

VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcess, audioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcessContainer, audioProcessContainer)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(StreamedAudioProcess, streamedAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(AudioProcessMixer, audioProcessMixer)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(VolumeAudioProcess, volumeAudioProcess)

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
} // namespace boost::serialization
