#pragma once

#include "audioengine/graph/IAudioProcess.h"
#include "audioengine/graph/StreamedAudioProcess.h"
#include "audioengine/streaming/StreamingClip.h"
#include "audioengine/stretch/BeatEntry.h"
#include "mixmodel/clip/AudioClipPlayStatus.h"
#include "mixmodel/clip/ClipIdentity.h"
#include "mixmodel/clip/ClipRenderState.h"
#include "mixmodel/events/PositionedEvent.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
class AudioFormatReader;
}
class AutomatedAudioProcess;
class Envelope;
class KeyEnvelopeImpl;
class RelleAudioSource;
class TempoEnvelopeImpl;
namespace quellor
{
class SeekableJuceInputStream;
class TrackAudioFormatReader;
}
namespace vexolin::audioengine
{
class CaterpillarBuffer;
class IStretchableAudio;
class StereoResampler;
class TimeStretch;
} // namespace vexolin::audioengine

// One track placed on a lane of a mix: an event on the time line whose positions are source
// (track) positions, the streamed process that plays the track through its tools and effects, and
// the play status its children ask for. Its speed map turns positions on the clip's own time line
// into source positions: the speed, in source samples per timeline sample, is given at points and
// changes linearly between them. Its key points give a pitch shift in cents along the source.
//
// The maps are edited on the message thread; each commit stages a copy under mapsLock, which the
// render only tries at the start of a block and otherwise plays its previous copy:
//     clip.setSpeedMap(sourceMap);     // message thread: rebuilds the timeline map and commits
//     clip.takeStagedMaps();           // audio thread, per block
//     clip.keyAt(sourcePosition, &cents);
// Positions are in engine samples; timeline positions count from the clip's Start.
class AudioClip : public PositionedEvent,
                  public vexolin::audioengine::StreamedAudioProcess,
                  public juce::ChangeBroadcaster,
                  public vexolin::audioengine::IAudioProcess,
                  public vexolin::audioengine::StreamingClip
{
public:
    // One point of a speed map (speed in source samples per timeline sample) or of the key points
    // (the speed field holds cents). The tag is the editor's mark, 1 for points the clip makes.
    struct speed_entry
    {
        std::int32_t position;
        float speed;
        std::int32_t tag;

        template <class Archive>
        void serialize(Archive& archive, unsigned version);
    };
    static_assert(sizeof(speed_entry) == 12);
    // The speed map of the oldest documents.
    struct speed_entry_lite
    {
        double relativeGlobalPosition;
        float startSpeed;

        template <class Archive>
        void serialize(Archive& archive, unsigned version);
    };
    using SpeedMap = std::vector<speed_entry>;
    // The speeds the editor stores.
    static constexpr float lowestSpeed = 0.05f;
    static constexpr float highestSpeed = 2.0f;
    using beat_entry = vexolin::audioengine::beat_entry;

    // A walk along a map: the current entry and the source position accumulated up to it.
    struct speed_map_cursor
    {
        const SpeedMap* list = nullptr;
        std::size_t entry = 0;
        double accumulated = 0.0;
    };

    explicit AudioClip(std::string name = "AudioClip");
    ~AudioClip() override;

    // XMLConstructorInterface: one binary archive holding the clip as "audioClip". Reading sends
    // a synchronous change message, commits the maps and returns true; false when the stream is
    // damaged or foreign (the clip may then be partly read).
    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;

    // PositionedEvent.
    void setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify) override;
    // Sets the volume automation's length too.
    void setLength(double length) override;
    double toTimelinePosition(double eventPosition) override;
    double toEventPosition(double timelinePosition) override;
    // Renews the volume automation's and every child event's identifier; every child's parent
    // becomes the clip.
    void assignNewSessionEventId() override;
    // Under the render lock.
    void setSuspended(bool shouldSuspend) override;
    // Sets the length and keeps it as the clip's length in place of the source length.
    virtual void setStoredLength(double length);
    virtual double getStoredLength();
    // Start + the timeline position of source position x, walking on from the cursor.
    virtual double sourceToGlobal(double x, speed_map_cursor& cursor);

    // Streamed process.
    bool needsInput() override;
    void reset() override;
    std::uint32_t getTypeCode() const override;

    // IAudioProcess: the status of the last rendered block.
    void getPlayStatus(double* sourcePosition, int* previousBeat, int* nextBeat, int* beatIndex, float* tempo,
                       double* speed) override;
    // Always true; the index stays -1 after the last beat.
    bool beatIndexAt(double position, int* index) override;

    // What the output manager asks of a clip whose decoded block comes back.
    AudioClip* getSequencedClip() override { return this; }
    std::int64_t getLibraryId() override { return localContext.getLibraryId(); }

    // Identity.
    LocalContext& getLocalContext() { return localContext; }
    GlobalContext& getGlobalContext() { return globalContext; }
    juce::String getTitle() const;
    void setFilePath(const juce::String& path);
    juce::String getFilePath() const;

    // Tempo and beats.
    void setBpm(float bpm);
    double getBpm() const { return Bpm; }
    // The tempo at a source position: the beat's bpm blended towards the next beat's; Bpm before
    // the first beat and without beats, the last beat's after the last.
    float getTempoAt(double sourcePosition);
    const std::vector<beat_entry>& getBeatList() const { return beatList; }
    // Applies a track's analysis text: its normalise factor and its beats, converted to engine samples
    // (beats outside 32-bit positions or out of order passed over). An empty text empties the beat list.
    // False, keeping the beats, when the beat data is damaged (logged). The stretcher rebuilds its grid.
    bool setTrackAnalysedData(const juce::String& text);
    bool isAnalysisLoaded() const { return analysisLoaded; }
    float getNormalizeFactor() const { return normalizeFactor; }
    // Sets the gain that normalises the track's level and marks the analysis as loaded.
    void setNormalizeFactor(float factor);

    // Placement and play-out.
    // The source position of the visible start, at least 0.
    std::int64_t getVisibleSourceStart();
    double getSampleRateRatio() const { return sampleRateRatio; }
    // The mixer deck (0 or 1) the sequencer routes the clip to; -1 until one is assigned.
    int getChannel() const { return Channel; }
    void setChannel(int channel) { Channel = channel; }
    // Whether the last rendered block was heard: written by the audio thread, polled by the views.
    bool isAudible() const { return audible.load(std::memory_order_relaxed); }
    void setAudible(bool heard) { audible.store(heard, std::memory_order_relaxed); }
    AudioClipPlayStatus* getPlayStatusListener() const { return playStatusListener; }
    void setPlayStatusListener(AudioClipPlayStatus* listener) { playStatusListener = listener; }
    int getOffset() const { return Offset; }
    // Hands the offset to the position map and announces the moved end.
    void setOffset(int offset);
    bool isNonInterpolated() const { return NonInterpolated; }
    bool isTransposeMode() const { return transposeMode; }
    void setTransposeMode(bool transpose) { transposeMode = transpose; }
    RelleAudioSource* getRelleAudioSource() { return positionMap.get(); }
    // Whether the track is open: its reader, decoded-block cache and position map exist.
    bool isSourceReady() const { return caterpillarBuffer != nullptr && positionMap != nullptr; }
    // The source position that an output position plays: through the position map once the track is
    // open (-1 inside a skipped stretch), before that the output position moved by the offset.
    std::int32_t mapOutputToSource(int outputPosition);
    // The position map's output length; before there is one the track's frames in engine samples; 0 unloaded.
    double getSourceLength();
    AutomatedAudioProcess* getVolumeAutomation() { return volumeAutomation.get(); }
    // 0 the tempo curve, 1 the key curve, 2 the volume curve; otherwise null.
    Envelope* getEnvelope(int kind);

    // Speed map conversions. An empty list leaves t and the speed as they are; a given cursor
    // must walk the same list. sourceToTimeline only walks forward: reuse a cursor only for
    // positions that do not decrease.
    static double timelineToSource(double t, const SpeedMap& list, double* speed, speed_map_cursor& cursor);
    static double sourceToTimeline(double s, const SpeedMap& list, speed_map_cursor* cursor);
    // Start + sourceToTimeline.
    double sourceToGlobal(double x, const SpeedMap& list, speed_map_cursor* cursor);
    // Under mapsLock, through the timeline map.
    double localToSource(double t);
    speed_map_cursor getSpeedMapCursor() const;

    // Speed map and key points, edited on the message thread.
    const SpeedMap& getSourceSpeedMap() const { return sourceSpeedMap; }
    const SpeedMap& getTimelineSpeedMap() const { return timelineSpeedMap; }
    const SpeedMap& getKeyPoints() const { return keyPoints; }
    // The list must hold at least one entry.
    void setSpeedMap(const SpeedMap& list);
    void setKeyEnvelope(const SpeedMap& list);
    void setSpeedEntryTag(int index, int tag);
    // The timeline map from the source map (which must hold an entry); takes no lock.
    void rebuildTimelineSpeedMap();
    // Sets the length through the map and stages the map for the render.
    void commitSpeedMap();
    void commitKeyEnvelope();
    std::recursive_mutex& getMapsLock() { return mapsLock; }
    // For the tempo and key curves, which edit the lists in place under mapsLock.
    SpeedMap& editSourceSpeedMap() { return sourceSpeedMap; }
    SpeedMap& editTimelineSpeedMap() { return timelineSpeedMap; }
    SpeedMap& editKeyPoints() { return keyPoints; }

    // Render side (audio thread). Takes the staged maps when mapsLock is free.
    void takeStagedMaps();
    // The pitch shift at a source position; false when there are no key points or when the key
    // curve only repeats the pitch that the speed map gives by itself.
    bool keyAt(double sourcePosition, float* cents);
    const SpeedMap& getRenderSpeedMap() const { return renderSpeedMap; }
    speed_map_cursor& getRenderSpeedCursor() { return renderSpeedCursor; }

    // Loading and the playback chain (message thread, or the offline renderer's thread; never
    // while the clip renders). Loading failures throw AudioClipException.
    // Opens the file through the codec modules and builds the chain; asynchronous streams it
    // through the decoder thread.
    bool openFile(const juce::String& path, bool asynchronous);
    // Takes the reader.
    bool buildSourceChain(juce::AudioFormatReader* reader, bool asynchronous);
    // False, throwing nothing, when the library has no such track or it has no file.
    bool loadFromLibrary(juce::int64 libraryId, bool asynchronous);
    // By the local id, else by the global id; then hands the offset and the tools to the map.
    void loadByIds(bool asynchronous);
    // Decode requests of the clip's stream that the decoder thread has not answered yet.
    int getPendingDecodeRequests() const;
    // The decoded-block cache of the opened track, where cue preloads go; null until the track is open.
    vexolin::audioengine::CaterpillarBuffer* getCaterpillarBuffer() { return caterpillarBuffer.get(); }
    // Binds the lane's resampler before each render; without one the clip renders silence.
    void setStereoResampler(vexolin::audioengine::StereoResampler* r);
    // The first call loads the clip with realtime as its asynchronous flag (and may throw).
    bool prepare(int blockSize, bool realtime) override;
    // Insertion and addition attach a new loop, ignore or reverse tool to the position map;
    // removal detaches it.
    void insertProcess(vexolin::audioengine::AudioProcess* p) override;
    void addProcess(vexolin::audioengine::AudioProcess* p) override;
    bool removeProcess(vexolin::audioengine::AudioProcess* p, bool deleteLater) override;
    void clearProcesses(bool deleteThem) override;

    // Block render (audio thread).
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext,
                 vexolin::audioengine::EventBuffer* events) override;
    // Splits a speed with a key shift into a resampling rate and a time-stretch factor; a part
    // within 2^(1/600) - 1 of 1 is folded into the other.
    static void splitRate(double rate, float semitones, float* resampleRate, float* stretchFactor);
    // The gain that follows the transport's speed: the square below normal speed, a dip above
    // it that stays at 0.125 or more, and an extra fade from 16 up to 256.
    static float speedGain(double speed);
    const ClipRenderState& getRenderState() const { return render; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& archive, unsigned version) const;
    template <class Archive>
    void load(Archive& archive, unsigned version);
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    struct BeatInfo
    {
        float tempo;
        int previousBeat;
        int nextBeat;
    };
    // The tempo and the neighbouring beats at a source position; beatIndex is written only where
    // a beat follows.
    BeatInfo beatInfo(double position, bool interpolate, int& beatIndex) const;
    static std::unique_ptr<AutomatedAudioProcess> makeVolumeAutomation();

    // What the loaders convert after reading (they run in this order).
    void convertStepMapsToRamps();
    void deriveKeyPointsFromSpeedMap();
    void rebuildSourceSpeedMapFromTimeline();
    // Raises speeds of 0 or below, which only a damaged document holds, to the lowest speed.
    void raiseStoredSpeeds();
    void attachChildren();
    void renewChildSessionIds();
    bool isChild(const vexolin::audioengine::AudioProcess* p);
    void attachProcess(vexolin::audioengine::AudioProcess* p);
    void onToolChanged();
    void disconnectTool(const vexolin::audioengine::AudioProcess* p);
    void disconnectTools();
    void renderBlock(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                     vexolin::audioengine::BlockContext* blockContext, vexolin::audioengine::EventBuffer* events);
    void becomeInactive();
    float blockGain(const vexolin::audioengine::AudioProcessBuffer& in);
    // Renders k samples from `skip` on, advancing p; returns the first chunk's source position.
    double renderChunks(const vexolin::audioengine::AudioProcessBuffer& in, double& p, double speed, double factor,
                        int k, int skip);
    void preload(const vexolin::audioengine::AudioProcessBuffer& in, const play_chunk& last, const play_chunk& nextJump);
    void renderChunk(const vexolin::audioengine::AudioProcessBuffer& in, play_chunk chunk, bool firstOfBlock, int at);
    void renderTail();
    void crossfade(int at, int count);
    void publishPlayStatus(double mapSpeed, double firstSourcePosition);

    std::unique_ptr<AutomatedAudioProcess> volumeAutomation;
    std::wstring filePath;
    bool analysisLoaded = false;
    float normalizeFactor = 1.0f;

    // The playback chain, built when the track is opened; null until then. A time stretcher takes
    // its beat grid from beatList when it is made, and again whenever the analysis replaces it.
    std::unique_ptr<quellor::SeekableJuceInputStream> readerHolder;
    std::unique_ptr<RelleAudioSource> positionMap;
    std::unique_ptr<vexolin::audioengine::CaterpillarBuffer> caterpillarBuffer;
    std::unique_ptr<vexolin::audioengine::TimeStretch> timeStretch;
    double sampleRateRatio = 1.0;
    // The host's track behind the reader, owned through the chain.
    quellor::TrackAudioFormatReader* track = nullptr;
    // The lane's, lent for each render.
    vexolin::audioengine::StereoResampler* resampler = nullptr;
    // The time stretcher once a resampler is bound; null until then.
    vexolin::audioengine::IStretchableAudio* renderSource = nullptr;
    // The tool slots, one per attached tool while it is a child.
    std::vector<std::pair<const vexolin::audioengine::AudioProcess*, lite::signals::Connection>> toolConnections;
    ClipRenderState render;

    std::recursive_mutex mapsLock;
    SpeedMap sourceSpeedMap;
    SpeedMap timelineSpeedMap;
    SpeedMap keyPoints;
    // Guarded by mapsLock.
    SpeedMap stagedSpeedMap;
    SpeedMap stagedKeyPoints;
    bool speedMapPending = false;
    bool keyPointsPending = false;
    // The render's own.
    SpeedMap renderSpeedMap;
    SpeedMap renderKeyPoints;
    speed_map_cursor renderSpeedCursor{&renderSpeedMap};
    speed_map_cursor renderKeyCursor{&renderKeyPoints};

    LocalContext localContext;
    GlobalContext globalContext;
    double Bpm = 120.0;
    double inverseBpm = 1.0 / 120.0;
    std::vector<beat_entry> beatList;
    std::int32_t Channel = -1;
    std::int32_t Offset = 0;
    bool NonInterpolated = false;
    bool transposeMode = true;
    double storedLength = 0.0;

    std::unique_ptr<TempoEnvelopeImpl> tempoEnvelope;
    std::unique_ptr<KeyEnvelopeImpl> keyEnvelope;
    std::recursive_mutex renderLock;

    // The play status, written by each active render.
    float tempo = 0.0f;
    double sourcePosition = 0.0;
    int previousBeat = -1;
    int nextBeat = -1;
    int beatIndex = -1;
    double speed = 1.0;
    std::atomic<bool> audible{false};
    AudioClipPlayStatus* playStatusListener = nullptr;
};
