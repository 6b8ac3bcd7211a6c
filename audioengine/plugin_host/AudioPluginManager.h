#pragma once

#include "audioengine/plugin_host/AudioTrack.h"
#include "audioengine/plugin_host/PluginLibrary.h"
#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "audioengine/plugin_host/TrackAudioFormatReader.h"
#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ContainerPlugin.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace quellor
{
// A track reader and the stream wrapper it reads through; the reader goes first.
struct TrackReader
{
    std::unique_ptr<SeekableJuceInputStream> stream;
    std::unique_ptr<TrackAudioFormatReader> reader;
};

// The host of the codec plug-in modules: loads them from one folder, probes files with the
// containers, binds streams to decoders. The plug-in lists never change after construction, and
// the host keeps no state between calls, so any thread may use it.
class AudioPluginManager : public AudioPluginManagerInterface
{
public:
    // The process's manager over the modules beside the executable, made on first call.
    static AudioPluginManager& getInstance();

    // Loads the files of folder whose extension is "so" in any letter case, in name order; a file
    // that does not load or offers no plug-in of this interface version is skipped.
    explicit AudioPluginManager(const juce::File& folder);
    ~AudioPluginManager() override;

    // Both null when no plug-in can play the stream (which is then deleted).
    TrackReader createReaderFor(juce::InputStream* stream, bool exactLength);
    // One per container plug-in in load order; a plug-in whose getInfo throws is left out.
    std::vector<ContainerInfo> getContainerInfos();
    // Null when no container accepts the stream, no decoder accepts it, or preparing it fails.
    std::unique_ptr<AudioTrack> openAudioTrack(SeekableReadInterface* reader, bool exactLength);

    // Plug-in diagnostics are discarded.
    void log(const wchar_t* format, ...) override;
    bool openContainer(SeekableReadInterface* reader, ContainerHandle* handle, ITag* tags, bool buffered) override;
    int getStreamCount(ContainerHandle* handle, ITag* tags) override;
    int prepareStream(ContainerHandle* handle, bool exact) override;
    DecoderPlugin* findDecoder(ContainerPlugin* container, void* containerInstance, const char* codec,
                               unsigned codecLength, void** decoderInstance) override;

private:
    void loadModule(const juce::File& file);
    bool probeContainers(SeekableReadInterface& source, std::int64_t start, ContainerHandle& handle, ITag* tags,
                         std::unique_ptr<SeekableReadInterface>& cache);

    std::vector<std::unique_ptr<PluginLibrary>> libraries;
    std::vector<ContainerPlugin*> containers;
    std::vector<DecoderPlugin*> decoders;
};
} // namespace quellor
