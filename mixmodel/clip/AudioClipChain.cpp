// The clip's playback chain: finding its track in the library, opening the file through the codec
// modules, building reader -> decoded-block cache -> resampler -> time stretch, the first prepare,
// and attaching the play tools to the position map.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/plugin_host/AudioPluginManager.h"
#include "audioengine/resampling/StereoResampler.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/stretch/TimeStretch.h"
#include "foundation/streams/MappedInputStream.h"
#include "foundation/streams/NonMappedInputStream.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/AudioClipException.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/positions/RelleAudioSource.h"
#include "musicdb/import/TrackFileRefs.h"

#include <algorithm>

namespace
{
using vexolin::audioengine::AudioProcess;

// The file as the program-wide switch says; null when it cannot be mapped.
std::unique_ptr<juce::InputStream> openStream(const juce::File& file)
{
    if (!clipSwitches::useMappedFiles)
        return std::make_unique<NonMappedInputStream>(file);
    try
    {
        return std::make_unique<MappedInputStream>(file);
    }
    catch (const std::exception&)
    {
        // A failed mapping is not retried with the unmapped stream; openFile turns the null into
        // its "Couldn't find reader" exception.
        return nullptr;
    }
}

// Null for a process that does not work on positions; callers take that as nothing to attach or
// detach.
PositionProcessor* asTool(AudioProcess* p)
{
    return dynamic_cast<PositionProcessor*>(p);
}
} // namespace

// Either throws or leaves a complete new chain. Both checks come before any member is touched, so
// a missing file or an unreadable format leaves the clip's present chain as it was.
bool AudioClip::openFile(const juce::String& path, bool asynchronous)
{
    const juce::int64 libraryId = localContext.getLibraryId();
    const juce::File file(path);
    if (!file.existsAsFile())
        throw AudioClipException("Audio file '" + path + "' does not exist.", libraryId);
    std::unique_ptr<juce::InputStream> stream = openStream(file);
    quellor::TrackReader opened;
    if (stream != nullptr)
        opened = quellor::AudioPluginManager::getInstance().createReaderFor(stream.release(), asynchronous);
    if (opened.reader == nullptr)
        throw AudioClipException("Couldn't find reader for audio file '" + path + "'", libraryId);
    // Borrowed before release() empties the holder; from the next statement on, the chain owns the
    // reader and this pointer is valid only as long as that chain.
    track = opened.reader.get();
    // The old chain still reads through the old wrapper: replace the chain first.
    const bool ok = buildSourceChain(opened.reader.release(), asynchronous);
    readerHolder = std::move(opened.stream);
    if (ok)
        setFilePath(path);
    return ok;
}

bool AudioClip::buildSourceChain(juce::AudioFormatReader* reader, bool asynchronous)
{
    // The true makes the source delete the reader together with itself.
    auto* readerSource = new juce::AudioFormatReaderSource(reader, true);
    // It points into the time stretch that is replaced below, so it stays null until
    // setStereoResampler binds the new chain.
    renderSource = nullptr;
    caterpillarBuffer = std::make_unique<vexolin::audioengine::CaterpillarBuffer>(this, readerSource, asynchronous, true);
    timeStretch = std::make_unique<vexolin::audioengine::TimeStretch>(&beatList, false);
    // The clip may have taken its beats before it had a chain.
    timeStretch->rebuildBeatGrid();
    // File rate over engine rate, for example 48000 / 44100 = about 1.088. The position map takes
    // it in the next step, and setTrackAnalysedData divides beat positions by it, so beats applied
    // before the track is open are converted with the ratio held at that time.
    sampleRateRatio = reader->sampleRate / vexolin::audioengine::getEngineSampleRate();
    positionMap = std::make_unique<RelleAudioSource>(readerSource, false, sampleRateRatio);
    // Needs the new position map, which getSourceLength asks. This is the length without a speed
    // map; commitSpeedMap later sets it through the map.
    setLength(getSourceLength());
    return true;
}

bool AudioClip::loadFromLibrary(juce::int64 libraryId, bool asynchronous)
{
    TrackFileRef ref;
    // Returns before the library id is stored, so a failed lookup leaves the clip's identity and
    // chain alone.
    if (!getTrackFileRef(libraryId, ref) || ref.audioFile.isEmpty())
        return false;
    // Set ahead of openFile, which reads the id back to put it into its exceptions.
    localContext.setLibraryId(libraryId);
    const bool ok = openFile(ref.audioFile, asynchronous);
    if (ok)
    {
        // The guard ends with this block, so the synchronous message below reaches listeners
        // without mapsLock being held by this method.
        const std::lock_guard guard(mapsLock);
        // A clip without a stored map plays at speed 1 from position 0. At that speed timeline and
        // source positions coincide, so both maps get the same point. Maps that a document brought
        // along are kept.
        if (timelineSpeedMap.empty())
        {
            timelineSpeedMap.push_back({0, 1.0f, 1});
            sourceSpeedMap.push_back({0, 1.0f, 1});
        }
        // One point of 0 cents, which means no pitch shift.
        if (keyPoints.empty())
            keyPoints.push_back({0, 0.0f, 1});
        commitSpeedMap();
        commitKeyEnvelope();
    }
    if (ok)
        sendSynchronousChangeMessage();
    return ok;
}

void AudioClip::loadByIds(bool asynchronous)
{
    if (positionMap)
        return;
    // Remembered because it serves twice: for the first attempt, and below to keep the failed
    // track out of the candidates.
    const juce::int64 failedId = localContext.getLibraryId();
    try
    {
        loadFromLibrary(failedId, asynchronous);
    }
    catch (const AudioClipException&)
    {
        const juce::String globalId = globalContext.getZembraId();
        std::vector<TrackFileRef> tracks;
        if (globalId.isNotEmpty())
            tracks = findTracksByGlobalId(globalId);
        // The track that just failed may carry the same global id: it would fail again.
        const auto other = std::find_if(tracks.begin(), tracks.end(),
                                        [&](const TrackFileRef& ref) { return ref.trackId != failedId; });
        if (other == tracks.end())
        {
            const FuzzyID& fuzzy = globalContext.getFuzzyId();
            juce::String text = "Couldn't find track '" + fuzzy.getTitle() + "' ";
            if (fuzzy.getArtist().isNotEmpty())
                text << "by '" << fuzzy.getArtist() << "'";
            // Takes the place of the first exception and names the track by title, and by artist
            // if there is one, since no file could be opened. A failure of the second load below
            // is not caught here and reaches the caller with its own message.
            throw AudioClipException(text);
        }
        loadFromLibrary(other->trackId, asynchronous);
    }
    // loadFromLibrary can also return false without throwing; then there is no map to take the
    // offset or the tools.
    if (!positionMap)
        return;
    // The offset may have been set before the map existed, and setOffset would return early for
    // the same value, so it is handed over here.
    positionMap->setSourceOffset(Offset);
    const std::lock_guard guard(lock);
    // Tools added before the track was open were left unattached by insertProcess and addProcess,
    // so they are attached now.
    for (AudioProcess* child : children)
        attachProcess(child);
}

bool AudioClip::prepare(int blockSize, bool realtime)
{
    if (!preparedOnce)
    {
        // The event announces its deletion from its own destructor, after the clip's members are gone.
        addListener([this](PositionedEvent*, ChangeType change, double) {
            if (change != Deleted)
                render.resyncRequested = true;
        });
        loadByIds(realtime);
        // The larger of the two sizes: a request of 256 with an engine block of 512 gives 512
        // samples per channel.
        const int renderLength = std::max(blockSize, vexolin::audioengine::getEngineBlockSize());
        render.renderBuffer.setSize(2, renderLength);
        render.renderBuffer.clear();
        render.tailBuffer.setSize(2, FadeWindow::N);
        render.tailBuffer.clear();
        render.tailBuffer.validLength = FadeWindow::N;
        setBypassed(false);
        setContext(this);
        // Set last, so a load that throws leaves the clip unprepared and the next call tries
        // again.
        preparedOnce = true;
    }
    const bool ok = StreamedAudioProcess::prepare(blockSize, realtime);
    volumeAutomation->prepare(blockSize, realtime);
    return ok;
}

int AudioClip::getPendingDecodeRequests() const
{
    return caterpillarBuffer ? caterpillarBuffer->getPendingRequests() : 0;
}

void AudioClip::setStereoResampler(vexolin::audioengine::StereoResampler* r)
{
    // Called before each render, so a binding that is still in place is left alone. The lane lends
    // its resampler to several clips: once its first converter reads another buffer, or this
    // clip's chain was rebuilt, everything below is bound anew.
    if (r == nullptr || !caterpillarBuffer ||
        (resampler != nullptr && r->firstConverter->isReadingFrom(caterpillarBuffer.get())))
        return;
    resampler = r;
    const auto trackRate = static_cast<float>(track->sampleRate);
    // The first converter reads the decoded blocks and feeds the time stretch, whose output the
    // second converter reads. Rendering then pulls from the time stretch through renderSource.
    r->firstConverter->setInputReader(caterpillarBuffer.get(), trackRate, 44100.0f);
    r->secondConverter->setInputSource(timeStretch.get(), trackRate, 44100.0f);
    timeStretch->setInput(r->firstConverter.get());
    renderSource = timeStretch.get();
}

bool AudioClip::isChild(const AudioProcess* p)
{
    const std::lock_guard guard(lock);
    return std::find(children.begin(), children.end(), p) != children.end();
}

void AudioClip::insertProcess(AudioProcess* p)
{
    // Asked before the base call, after which p would be found in any case. A process that was
    // already a child keeps its slot; attaching it again would give it a second one and commit the
    // map twice per change.
    const bool isNew = !isChild(p);
    StreamedAudioProcess::insertProcess(p);
    if (!isNew)
        return;
    p->setContext(this);
    if (positionMap)
        attachProcess(p);
}

void AudioClip::addProcess(AudioProcess* p)
{
    const bool isNew = !isChild(p);
    StreamedAudioProcess::addProcess(p);
    if (!isNew)
        return;
    p->setContext(this);
    if (positionMap)
        attachProcess(p);
}

// Needs positionMap, which the callers check. A tool must also be a PositionedEvent, or the
// reference cast throws std::bad_cast.
void AudioClip::attachProcess(AudioProcess* p)
{
    PositionProcessor* tool = asTool(p);
    if (tool == nullptr)
        return;
    positionMap->addProcessor(tool);
    // A deleted tool is ignored without touching the clip, which may be going too.
    toolConnections.emplace_back(p, dynamic_cast<PositionedEvent&>(*p).addListener(
                                        [this](PositionedEvent*, ChangeType type, double) {
                                            if (type != Deleted)
                                                onToolChanged();
                                        }));
    // Comes after the tool has joined the position map, so that the new length takes it into
    // account.
    commitSpeedMap();
    // Posted rather than synchronous, so the messages of several tools attached in one pass of
    // loadByIds can merge into one.
    sendChangeMessage();
}

void AudioClip::onToolChanged()
{
    // Committed first, so listeners of the message find the length that fits the changed tool.
    commitSpeedMap();
    sendSynchronousChangeMessage();
}

void AudioClip::disconnectTool(const AudioProcess* p)
{
    const auto slot = std::find_if(toolConnections.begin(), toolConnections.end(),
                                   [p](const auto& entry) { return entry.first == p; });
    // Having no slot is normal for a process that was never attached.
    if (slot == toolConnections.end())
        return;
    slot->second.disconnect();
    toolConnections.erase(slot);
}

void AudioClip::disconnectTools()
{
    for (auto& entry : toolConnections)
        entry.second.disconnect();
    toolConnections.clear();
}

bool AudioClip::removeProcess(AudioProcess* p, bool deleteLater)
{
    PositionProcessor* tool = asTool(p);
    // Must run before the base call: afterwards p is no child any more and may be gone. Without a
    // position map no tool was attached, so there is nothing to undo.
    if (tool != nullptr && positionMap && isChild(p))
    {
        positionMap->removeProcessor(tool);
        // The tool may outlive the clip once it is no child.
        disconnectTool(p);
        commitSpeedMap();
        sendSynchronousChangeMessage();
    }
    return StreamedAudioProcess::removeProcess(p, deleteLater);
}

void AudioClip::clearProcesses(bool deleteThem)
{
    const std::lock_guard guard(lock);
    // Children that survive the clearing get fresh identifiers while the list still names them;
    // the base call empties it.
    if (!deleteThem)
        renewChildSessionIds();
    // Cut before the base call can delete the tools, so none of them reports to the clip while the
    // list is being cleared.
    disconnectTools();
    StreamedAudioProcess::clearProcesses(deleteThem);
}
