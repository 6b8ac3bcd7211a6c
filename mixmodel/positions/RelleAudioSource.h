#pragma once

#include "foundation/signals/Connection.h"
#include "mixmodel/positions/MappingListener.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/positions/PositionList.h"
#include "mixmodel/positions/PositionProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <mutex>
#include <vector>

// A clip's position map: for every output sample of the clip, which source (track) sample plays,
// in which direction, or nothing. The clip adds its loop, ignore and reverse tools; every change
// of a tool rebuilds the map on the message thread. The render reads it with getPlayChunks on the
// audio thread, which only tries the lock and otherwise keeps playing its previous copy:
//     RelleAudioSource map(&trackSource, false, fileRate / engineRate);
//     map.addProcessor(&loop);                      // message thread
//     map.getPlayChunks(chunks, 16, &position, speed, 1.0, &wanted, &crossed, &nextJump); // audio
class RelleAudioSource
{
public:
    struct mapped_position
    {
        std::int32_t sourcePosition; // -1 inside an ignored stretch
        std::int32_t processorIndex;
        std::int32_t step;
    };

    // `ratio` is source samples per output sample, used for the source's length only.
    RelleAudioSource(juce::PositionableAudioSource* source, bool ownsSource, double ratio);
    virtual ~RelleAudioSource();

    RelleAudioSource(const RelleAudioSource&) = delete;
    RelleAudioSource& operator=(const RelleAudioSource&) = delete;

    // The tool must be a PositionedEvent too. The map follows its changes until it is removed,
    // deleted or the map is destroyed.
    void addProcessor(PositionProcessor* processor);
    void removeProcessor(PositionProcessor* processor);
    void onProcessorChanged(PositionedEvent* event, PositionedEvent::ChangeType type, double oldValue);
    void rebuild();
    // The one listener told after a tool's change rebuilt the map; null for none.
    void setMappingListener(MappingListener* listener) { mappingListener = listener; }
    MappingListener* getMappingListener() const { return mappingListener; }

    // The source position that output position x plays; a segment made by `excluded` counts as
    // plain play ({x + sourceOffset, -1, -1}).
    virtual mapped_position mapPosition(int outputPosition, PositionedEvent* excluded);
    int getOutputLength();
    int getEndShift();
    std::vector<position_segment> getSegmentsOf(PositionProcessor* processor) const;
    // Every output position that plays the source position; an ignored stretch contributes 0.0.
    std::vector<double> findOutputPositions(double sourcePosition) const;
    // Hands the list every output position of each of its source positions (an ignored stretch: 0.0).
    void mapPositionList(PositionList& list) const;

    // Audio thread: fills at most `capacity` chunks for `*wanted` output samples from `*position`
    // on, advancing both; `crossed` tells whether a segment start was passed, `nextJump` (when not
    // null) receives the next re-seek target once the request is met. Returns the chunk count.
    int getPlayChunks(play_chunk* chunks, int capacity, double* position, double speed, double factor,
                      unsigned* wanted, bool* crossed, play_chunk* nextJump);

    void setSourceOffset(std::int32_t offset);
    std::int32_t getSourceOffset() const;
    // The lock that guards the edited list; the render only ever tries it.
    std::recursive_mutex& getLock();

private:
    struct ChunkRequest;
    // A listed tool with its event side, taken while the tool is whole, and the map's listener.
    struct Member
    {
        PositionProcessor* processor;
        PositionedEvent* event;
        lite::signals::Connection connection;
    };

    void forget(std::vector<Member>::iterator member);
    std::vector<position_segment> computeSegments();
    std::int32_t sourceOutputLength() const;
    std::int32_t segmentEnd(std::size_t index) const;
    void takeEditedListIfChanged();
    int playForward(ChunkRequest& request);
    int playBackward(ChunkRequest& request);
    void findNextJump(std::size_t after, ChunkRequest& request) const;

    juce::PositionableAudioSource* source;
    bool ownsSource;
    double ratio;
    std::int32_t sourceOffset = 0;
    std::recursive_mutex lock;
    std::vector<Member> members; // in the order of addition
    MappingListener* mappingListener = nullptr;
    std::vector<position_segment> edited;
    bool changed = false;
    // The render thread's own copy and its place in it.
    std::vector<position_segment> published;
    std::size_t cursor = 0;
};
