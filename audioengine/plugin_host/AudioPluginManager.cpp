/*
 * Loads codec modules and uses them to turn a byte stream into a decoded track. Opening a track
 * runs in a fixed order: probe the containers, check that there is a stream, prepare stream 0
 * until it is ready, then have the container create a decoder. Containers receive the host itself,
 * so they can come back through its interface to open nested containers or find decoders. Plug-in
 * calls made here are wrapped so that an exception becomes an ordinary failure value, and the
 * calls that open, count or prepare are also bounded in depth.
 */
#include "audioengine/plugin_host/AudioPluginManager.h"

#include "audioengine/plugin_host/LeadingZeros.h"
#include "audioengine/plugin_host/SeekableBufferedStream.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ModuleEntry.h"
#include "plugins/common/NestingLayer.h"

#include <algorithm>

namespace quellor
{
namespace
{
// The most bytes of zero padding skipped before probing. A longer run of zeros is probed from byte
// 100000.
constexpr std::int64_t leadingZeroLimit = 100000;

// Nesting containers call back into the host from inside their own calls. A crafted file that
// nests containers without end would overflow the stack, so each thread's depth is bounded.
constexpr int maximumNestingDepth = 16;
struct HostNesting;
using NestingScope = NestingLayer<HostNesting, maximumNestingDepth>;

// The dot check is needed because fromLastOccurrenceOf returns the whole name when there is no
// dot, so a file called just "so" would pass. A name like "a.so.1" is refused, since its last part
// is "1".
bool isModuleFile(const juce::File& file)
{
    const juce::String name = file.getFileName();
    return name.containsChar('.') && name.fromLastOccurrenceOf(".", false, false).equalsIgnoreCase("so");
}

// The probing pass (1 to 3) that the probe flags put a container in.
int probePass(int flags)
{
    // The first-pass flag wins when both are set; a container with neither flag falls into pass 3.
    if ((flags & probeFirstPass) != 0)
        return 1;
    return (flags & probeSecondPass) != 0 ? 2 : 3;
}

// The pass of a container, 0 (none) when its getInfo throws.
int guardedProbePass(ContainerPlugin* plugin)
{
    try
    {
        return probePass(plugin->getInfo(nullptr));
    }
    catch (...)
    {
        return 0;
    }
}

// Runs a call and turns any C++ exception into the given failure value, including one thrown by
// the stream while a plug-in reads it. Callers passing nullptr must name Result, which would
// otherwise be deduced as nullptr_t.
template <typename Result, typename Call>
Result guardedPluginCall(Result failure, Call&& call)
{
    try
    {
        return call();
    }
    catch (...)
    {
        return failure;
    }
}
} // namespace

AudioPluginManager& AudioPluginManager::getInstance()
{
    // Initialisation of a function-local static is thread-safe, so concurrent first calls still
    // load the modules once.
    static AudioPluginManager manager(
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory());
    return manager;
}

AudioPluginManager::AudioPluginManager(const juce::File& folder)
{
    if (!folder.isDirectory())
        return;
    juce::Array<juce::File> files;
    try
    {
        files = folder.findChildFiles(juce::File::findFiles, false, "*");
    }
    catch (...)
    {
        return;
    }
    // Directory listings come in no dependable order. Sorting fixes the load order, which decides
    // who is asked first among containers of the same pass and among decoders.
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    for (const juce::File& file : files)
        if (isModuleFile(file))
            guardedPluginCall(false, [&] {
                // Each file has its own guard, so one module that throws does not stop the rest
                // from loading.
                loadModule(file);
                return true;
            });
}

AudioPluginManager::~AudioPluginManager() = default;

void AudioPluginManager::loadModule(const juce::File& file)
{
    // The library is stored before its plug-ins are looked up, because the pointers gathered below
    // point into the module and need it to stay loaded. If loading throws, nothing is added to the
    // list.
    libraries.push_back(std::make_unique<PluginLibrary>(file));
    const PluginLibrary& library = *libraries.back();
    // A module may offer a container, a decoder, both or neither. A null result for this interface
    // version means that it has nothing to add.
    if (auto entry = library.findFunction<ContainerEntry>(containerEntryName);
        entry != nullptr && entry(containerInterfaceVersion) != nullptr)
        containers.push_back(entry(containerInterfaceVersion));
    if (auto entry = library.findFunction<DecoderEntry>(decoderEntryName);
        entry != nullptr && entry(decoderInterfaceVersion) != nullptr)
        decoders.push_back(entry(decoderInterfaceVersion));
}

TrackReader AudioPluginManager::createReaderFor(juce::InputStream* stream, bool exactLength)
{
    // The wrapper owns the stream from here on, so the early return below also deletes it.
    auto wrapper = std::make_unique<SeekableJuceInputStream>(stream, true);
    std::unique_ptr<AudioTrack> track = openAudioTrack(wrapper.get(), exactLength);
    if (!track)
        return {};
    auto reader = std::make_unique<TrackAudioFormatReader>(std::move(track));
    return {std::move(wrapper), std::move(reader)};
}

std::vector<ContainerInfo> AudioPluginManager::getContainerInfos()
{
    std::vector<ContainerInfo> infos;
    for (ContainerPlugin* plugin : containers)
    {
        ContainerInfo info{};
        // The comma drops the returned flags; true just means that getInfo did not throw.
        if (guardedPluginCall(false, [&] { return plugin->getInfo(&info), true; }))
            infos.push_back(info);
    }
    return infos;
}

std::unique_ptr<AudioTrack> AudioPluginManager::openAudioTrack(SeekableReadInterface* reader, bool exactLength)
{
    ContainerHandle handle;
    if (!openContainer(reader, &handle, nullptr, true) || getStreamCount(&handle, nullptr) == 0)
        return nullptr;
    int prepared = 0;
    // Zero means that preparation needs another call, a positive value that the stream is ready,
    // and a negative one that it failed.
    while ((prepared = prepareStream(&handle, exactLength)) == 0)
    {
    }
    if (prepared < 0)
        return nullptr;
    void* decoderInstance = nullptr;
    DecoderPlugin* decoder = guardedPluginCall<DecoderPlugin*>(
        nullptr, [&] { return handle.plugin->createDecoder(this, handle.instance, 0, &decoderInstance); });
    if (decoder == nullptr)
        return nullptr;
    return std::make_unique<AudioTrack>(handle, decoder, decoderInstance);
}

void AudioPluginManager::log(const wchar_t*, ...)
{
}

bool AudioPluginManager::openContainer(SeekableReadInterface* reader, ContainerHandle* handle, ITag* tags,
                                       bool buffered)
{
    // Containers can re-enter the host here, so the scope covers the whole call, nested opens
    // included.
    const NestingScope scope;
    if (scope.tooDeep())
        return false;
    // The cache belongs to this call until a container accepts the stream; if none does, it is
    // deleted on return. The caller's reader is only borrowed.
    std::unique_ptr<SeekableReadInterface> cache;
    if (buffered)
        cache = std::make_unique<SeekableBufferedStream>(reader);
    SeekableReadInterface& source = cache ? *cache : *reader;
    return guardedPluginCall(false, [&] {
        source.setPosition(0);
        const std::int64_t start = skipLeadingZeros(source, leadingZeroLimit);
        // An empty stream, or one whose bytes are all zero within the limit, has start equal to
        // its length and is refused without probing.
        return start != source.getLength() && probeContainers(source, start, *handle, tags, cache);
    });
}

// Offers the stream to the containers in three passes by their probe flags; with a tag sink the
// last pass (containers that recognise bare payload) is skipped. The accepting container's handle
// takes the cache.
bool AudioPluginManager::probeContainers(SeekableReadInterface& source, std::int64_t start, ContainerHandle& handle,
                                         ITag* tags, std::unique_ptr<SeekableReadInterface>& cache)
{
    // The passes are asked for once up front rather than in each round. A container whose getInfo
    // threw has pass 0, which matches no round, so it is not offered the stream.
    std::vector<int> passes;
    for (ContainerPlugin* plugin : containers)
        passes.push_back(guardedProbePass(plugin));
    const int lastPass = tags != nullptr ? 2 : 3;
    for (int pass = 1; pass <= lastPass; ++pass)
        for (std::size_t i = 0; i < containers.size(); ++i)
        {
            if (passes[i] != pass)
                continue;
            ContainerPlugin* plugin = containers[i];
            void* instance = guardedPluginCall<void*>(nullptr, [&] {
                // The previous candidate may have left the stream anywhere, so it is rewound
                // before each attempt.
                source.setPosition(start);
                return plugin->open(this, &source, tags);
            });
            if (instance != nullptr)
            {
                // The instance was opened on the cache, so the cache has to live as long as it
                // does and passes to the handle. For an unbuffered open this hands over null, and
                // the caller must keep the reader alive.
                handle.assign(plugin, cache.release(), instance);
                return true;
            }
            handle.assign(plugin, nullptr, nullptr);
        }
    return false;
}

int AudioPluginManager::getStreamCount(ContainerHandle* handle, ITag* tags)
{
    const NestingScope scope;
    if (scope.tooDeep() || handle->plugin == nullptr || handle->instance == nullptr)
        return 0;
    return guardedPluginCall(0, [&] { return handle->plugin->getStreamCount(this, handle->instance, tags); });
}

int AudioPluginManager::prepareStream(ContainerHandle* handle, bool exact)
{
    const NestingScope scope;
    // The failure value must be negative: openAudioTrack calls again on 0 and would loop for ever.
    if (scope.tooDeep() || handle->plugin == nullptr || handle->instance == nullptr)
        return -1;
    return guardedPluginCall(-1, [&] { return handle->plugin->prepareStream(this, handle->instance, 0, exact); });
}

// Asks the decoders in load order and returns the first that creates an instance; one that throws
// counts as refusing. After a search without success the output is null, unless no decoders are
// loaded, in which case it is left untouched.
DecoderPlugin* AudioPluginManager::findDecoder(ContainerPlugin* container, void* containerInstance,
                                               const char* codec, unsigned codecLength, void** decoderInstance)
{
    for (DecoderPlugin* decoder : decoders)
    {
        void* instance = guardedPluginCall<void*>(
            nullptr, [&] { return decoder->create(this, container, containerInstance, codec, codecLength); });
        *decoderInstance = instance;
        if (instance != nullptr)
            return decoder;
    }
    return nullptr;
}
} // namespace quellor
