/*
 * Turns a clip's tools into a sorted list of linear segments and answers position queries from it.
 * A change of a tool leads to rebuild, which lets the tools propose segments round by round and
 * stores the result in the edited list under the lock. The queries read that list, while
 * getPlayChunks copies it into the published list when the lock is free and cuts the requested
 * samples into chunks at segment borders. The cursor remembers the playing segment between calls
 * and refers to the published list alone.
 */
#include "mixmodel/positions/RelleAudioSource.h"

#include "mixmodel/tools/LoopAudioProcess.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Candidates of one round, ordered by (outputStart, priority); the first of equal keys stays.
class CandidateSet
{
public:
    void offer(const position_segment& candidate)
    {
        const auto before = [](const position_segment& a, const position_segment& b) {
            return a.outputStart != b.outputStart ? a.outputStart < b.outputStart : a.priority < b.priority;
        };
        const auto place = std::lower_bound(candidates.begin(), candidates.end(), candidate, before);
        // lower_bound gives the first entry that does not sort before the candidate; if the
        // candidate does not sort before that entry either, their keys are equal and the earlier
        // offer is kept.
        if (place == candidates.end() || before(candidate, *place))
            candidates.insert(place, candidate);
    }
    void clear() { candidates.clear(); }
    bool empty() const { return candidates.empty(); }
    const position_segment& smallest() const { return candidates.front(); }

private:
    std::vector<position_segment> candidates;
};

// Links each loop to the closest loop before it and resets every tool, in visible-start order.
void prepareForRebuild(const std::vector<PositionProcessor*>& sorted)
{
    LoopAudioProcess* previousLoop = nullptr;
    int order = 1;
    for (PositionProcessor* processor : sorted)
    {
        if (auto* loop = dynamic_cast<LoopAudioProcess*>(processor))
        {
            loop->setParent(previousLoop);
            // The first loop has no loop before it to refer to.
            if (previousLoop == nullptr)
                loop->dropReLoop();
            previousLoop = loop;
        }
        processor->resetSegments();
        // Numbering from 1 leaves 0 to the initial segment, so processorIndex tells the two apart.
        processor->order = order++;
    }
}

// Puts the segment after every segment that does not start later than it.
void insertInOrder(std::vector<position_segment>& list, const position_segment& segment)
{
    // Rounds mostly yield rising starts, so appending is tried first; a segment that starts
    // together with the last one goes behind it.
    if (list.empty() || list.back().outputStart <= segment.outputStart)
    {
        list.push_back(segment);
        return;
    }
    const auto place = std::find_if(list.begin(), list.end(), [&](const position_segment& s) {
        return s.outputStart >= segment.outputStart;
    });
    list.insert(place, segment);
}
} // namespace

// The working state of one getPlayChunks call, passed through the play methods and copied back to
// the caller's variables at the end. The add method does not check the capacity, so callers test
// full themselves.
struct RelleAudioSource::ChunkRequest
{
    play_chunk* chunks;
    int capacity;
    double position;
    double speed;
    double factor;
    double step; // output positions per rendered sample
    unsigned wanted;
    bool crossed;
    play_chunk* nextJump;
    int count = 0;

    bool full() const { return count >= capacity; }
    play_chunk& add(double sourcePosition, double rate, unsigned samples, bool jump, bool ignored)
    {
        play_chunk& chunk = chunks[count++];
        chunk.sourcePosition = sourcePosition;
        chunk.rate = rate;
        chunk.factor = factor;
        chunk.count = samples;
        chunk.jump = jump;
        chunk.ignored = ignored;
        return chunk;
    }
    void advance(unsigned samples)
    {
        // The step is negative in backward play. The samples must not exceed the wanted count,
        // which is unsigned and would wrap around.
        position += step * samples;
        wanted -= samples;
    }
};

RelleAudioSource::RelleAudioSource(juce::PositionableAudioSource* trackSource, bool owns, double sourceRatio)
    : source(trackSource), ownsSource(owns), ratio(sourceRatio)
{
}

RelleAudioSource::~RelleAudioSource()
{
    // The callbacks hold this map's address, so they are cut before the map goes.
    for (auto& member : members)
        member.connection.disconnect();
    if (ownsSource)
        delete source;
}

void RelleAudioSource::addProcessor(PositionProcessor* processor)
{
    // The reference cast throws std::bad_cast for a tool that is no PositionedEvent, before
    // anything is listed.
    auto& event = dynamic_cast<PositionedEvent&>(*processor);
    members.push_back({processor, &event,
                       event.addListener([this](PositionedEvent* changed, PositionedEvent::ChangeType type,
                                                double oldValue) { onProcessorChanged(changed, type, oldValue); })});
    rebuild();
}

void RelleAudioSource::removeProcessor(PositionProcessor* processor)
{
    const auto found =
        std::find_if(members.begin(), members.end(), [processor](const Member& m) { return m.processor == processor; });
    if (found == members.end())
        return;
    forget(found);
    rebuild();
}

void RelleAudioSource::forget(std::vector<Member>::iterator member)
{
    member->connection.disconnect();
    members.erase(member);
}

void RelleAudioSource::onProcessorChanged(PositionedEvent* event, PositionedEvent::ChangeType type, double)
{
    if (type != PositionedEvent::Deleted)
    {
        // The rebuild comes first so that the listener finds the new map when it is told.
        rebuild();
        if (mappingListener != nullptr)
            mappingListener->mappingChanged(event);
        return;
    }
    // A tool deleted while still listed: forget it (comparing addresses only, as it is half
    // destroyed) so that no later rebuild reaches it. Its segments stay until the next rebuild.
    const auto found = std::find_if(members.begin(), members.end(), [event](const Member& m) { return m.event == event; });
    if (found != members.end())
        forget(found);
}

void RelleAudioSource::rebuild()
{
    // Computed before the lock is taken, so the lock is held just for the move and the audio
    // thread's attempt to take it seldom fails.
    auto result = computeSegments();
    const std::lock_guard guard(lock);
    edited = std::move(result);
    changed = true;
}

std::vector<position_segment> RelleAudioSource::computeSegments()
{
    position_segment current = position_segment::initial();
    // The initial segment is in every result, so the edited list is empty only until the first
    // rebuild; the queries then treat the map as plain play.
    std::vector<position_segment> result{current};
    if (members.empty())
        return result;

    std::vector<Member*> byStart;
    for (Member& member : members)
        byStart.push_back(&member);
    // Sorting pointers leaves the members themselves in the order of addition.
    std::sort(byStart.begin(), byStart.end(),
              [](Member* a, Member* b) { return a->event->getVisibleStart() < b->event->getVisibleStart(); });
    std::vector<PositionProcessor*> sorted;
    for (Member* member : byStart)
        sorted.push_back(member->processor);
    prepareForRebuild(sorted);
    // Only the two earliest tools compete at first, and a later one enters when one of them runs
    // out. With tools A, B, C and D, the window is A and B, then A and C once B has no more
    // segments.
    std::size_t nextToEnter = std::min<std::size_t>(2, sorted.size());
    std::vector<PositionProcessor*> window(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(nextToEnter));
    CandidateSet candidates;
    for (;;)
    {
        candidates.clear();
        for (std::size_t i = 0; i < window.size();)
        {
            if (!window[i]->enabled)
            {
                ++i;
                continue;
            }
            position_segment candidate;
            window[i]->nextSegment(candidate, current);
            if (candidate.direction != position_segment::noMoreSegments)
            {
                // A tool that repeats itself offers nothing this round but keeps its place, since
                // another tool's segment may change its answer.
                if (candidate.direction != position_segment::sameAsAccepted)
                    candidates.offer(candidate);
                ++i;
                continue;
            }
            window.erase(window.begin() + static_cast<std::ptrdiff_t>(i));
            // A newcomer restarts the round so that all tools in the window are asked about the
            // same current segment. Asking twice is harmless because nextSegment does not advance
            // a tool. Without a newcomer, i stays put, as the next tool has moved into the freed
            // place.
            if (nextToEnter < sorted.size())
            {
                window.push_back(sorted[nextToEnter++]);
                candidates.clear();
                i = 0;
            }
        }
        // Ends the rebuild when each remaining tool is disabled or merely repeats itself, as well
        // as when none is left.
        if (candidates.empty())
            return result;
        position_segment chosen = candidates.smallest();
        // Accepting writes the tool's order and step into the chosen copy, so it must precede the
        // insertion and the next round.
        chosen.owner->acceptSegment(chosen);
        insertInOrder(result, chosen);
        current = chosen;
    }
}

RelleAudioSource::mapped_position RelleAudioSource::mapPosition(int outputPosition, PositionedEvent* excluded)
{
    const mapped_position plain{outputPosition + sourceOffset, -1, -1};
    const std::lock_guard guard(lock);
    if (edited.empty())
        return plain;
    // Finds the last segment that starts at or before the position. With starts 0, 100 and 250,
    // position 100 belongs to the second segment and 249 does too. A position before the first
    // start is extrapolated from the first segment.
    auto after = std::upper_bound(edited.begin(), edited.end(), outputPosition,
                                  [](int x, const position_segment& s) { return x < s.outputStart; });
    const position_segment& segment = after == edited.begin() ? edited.front() : *std::prev(after);
    if (excluded != nullptr && segment.owner != nullptr && dynamic_cast<PositionedEvent*>(segment.owner) == excluded)
        return plain;
    // A reverse segment with output start 100 and source start 300 maps output 110 to 300 - 10 =
    // 290, plus the offset.
    const std::int32_t sourcePosition =
        segment.ignored ? -1
                        : (outputPosition - segment.outputStart) * segment.direction + segment.sourceStart + sourceOffset;
    return {sourcePosition, segment.processorIndex, segment.step};
}

int RelleAudioSource::getOutputLength()
{
    // getEndShift takes the same lock again, which works because it is recursive.
    const std::lock_guard guard(lock);
    return sourceOutputLength() + getEndShift();
}

int RelleAudioSource::getEndShift()
{
    const std::lock_guard guard(lock);
    // The shift between output and source in the last segment. If it starts at output 500 and
    // source 300, the clip plays 200 samples longer than its source.
    return edited.empty() ? 0 : edited.back().outputStart - edited.back().sourceStart;
}

std::vector<position_segment> RelleAudioSource::getSegmentsOf(PositionProcessor* processor) const
{
    std::vector<position_segment> owned;
    std::copy_if(edited.begin(), edited.end(), std::back_inserter(owned),
                 [processor](const position_segment& s) { return s.owner == processor; });
    return owned;
}

std::int32_t RelleAudioSource::sourceOutputLength() const
{
    // The length is converted to output samples and its fraction dropped: 96000 source samples at
    // ratio 2 give 48000.
    return source == nullptr ? 0 : static_cast<std::int32_t>(static_cast<double>(source->getTotalLength()) / ratio);
}

std::int32_t RelleAudioSource::segmentEnd(std::size_t index) const
{
    if (index + 1 < edited.size())
        return edited[index + 1].outputStart;
    // The last segment has no successor and runs until the source ends. With output start 500,
    // source start 300 and a source length of 1000, it ends at output 1200.
    return edited[index].outputStart - edited[index].sourceStart + sourceOutputLength();
}

std::vector<double> RelleAudioSource::findOutputPositions(double sourcePosition) const
{
    if (edited.empty())
        return {sourcePosition};
    std::vector<double> found;
    for (std::size_t i = 0; i < edited.size(); ++i)
    {
        const position_segment& s = edited[i];
        // The source position at which the segment stops, itself not played. A backward segment
        // over outputs 100 to 150 from source 300 has the end 250 and plays 300 down to 251, hence
        // the mirrored comparisons below. Source position 290 is found at output 110. The source
        // offset is not applied here.
        const double sourceEnd = s.sourceStart + s.direction * (segmentEnd(i) - s.outputStart);
        if (s.ignored)
            found.push_back(0.0);
        else if (s.direction == 1 && s.sourceStart <= sourcePosition && sourcePosition < sourceEnd)
            found.push_back(sourcePosition - s.sourceStart + s.outputStart);
        else if (s.direction != 1 && sourceEnd < sourcePosition && sourcePosition <= s.sourceStart)
            found.push_back(s.sourceStart - sourcePosition + s.outputStart);
    }
    return found;
}

void RelleAudioSource::mapPositionList(PositionList& list) const
{
    const unsigned count = list.count();
    if (edited.empty())
    {
        // Without segments each position maps to itself, but it is still handed over so that the
        // caller receives all of them.
        for (unsigned k = 0; k < count; ++k)
            list.set(k, list.get(k));
        return;
    }
    for (std::size_t i = 0; i < edited.size(); ++i)
    {
        const position_segment& s = edited[i];
        const double sourceEnd = s.sourceStart + s.direction * (segmentEnd(i) - s.outputStart);
        const unsigned first = list.indexOf(s.sourceStart);
        const unsigned last = list.indexOf(sourceEnd);
        if (s.ignored || s.direction == 1)
        {
            for (unsigned k = first; k < last && k < count; ++k)
                list.set(k, s.ignored ? 0.0 : list.get(k) - s.sourceStart + s.outputStart);
        }
        else
        {
            // It plays the source positions in (source end, sourceStart], the highest first.
            unsigned top = first;
            // Moves past elements equal to the source start, which a backward segment does play.
            // For elements 200, 250, 260 and 300, source start 300, source end 250 and output
            // start 100, top becomes 4 and bottom 2, so 300 is set to output 100 and 260 to 140.
            while (top < count && list.get(top) <= s.sourceStart)
                ++top;
            unsigned bottom = last;
            while (bottom < count && list.get(bottom) <= sourceEnd)
                ++bottom;
            // Counting k one above the index keeps the unsigned counter from wrapping when bottom
            // is 0.
            for (unsigned k = top; k > bottom; --k)
                list.set(k - 1, s.sourceStart - list.get(k - 1) + s.outputStart);
        }
    }
}

void RelleAudioSource::takeEditedListIfChanged()
{
    // The audio thread must not wait for an edit. If the lock is taken, the old copy plays on, and
    // the changed flag stays set for a later call to pick up.
    std::unique_lock guard(lock, std::try_to_lock);
    if (!guard.owns_lock() || !changed)
        return;
    // Assigning reuses the storage already held, so memory is requested only when the list
    // outgrows it.
    published.assign(edited.begin(), edited.end());
    changed = false;
    // The old index could lie beyond the end of the new list.
    cursor = 0;
}

int RelleAudioSource::getPlayChunks(play_chunk* chunks, int capacity, double* position, double speed, double factor,
                                    unsigned* wanted, bool* crossed, play_chunk* nextJump)
{
    *crossed = false;
    takeEditedListIfChanged();
    ChunkRequest request{chunks, capacity, *position, speed, factor, speed * factor, *wanted, false, nextJump};
    int count = 0;
    // At a standstill the step is zero and the divisions by it below would fail, so the whole
    // request becomes one chunk and the position stays where it is.
    if (published.empty() || request.step == 0.0)
    {
        if (!request.full())
        {
            request.add(request.position + sourceOffset, speed, request.wanted, false, false);
            request.advance(request.wanted);
        }
        count = request.count;
    }
    else
    {
        // Starting from the last cursor makes continuous play cheap, while a jump of the position
        // walks as far as needed. Only the forward walk counts as crossing a segment start.
        while (cursor > 0 && published[cursor].outputStart > request.position)
            --cursor;
        while (cursor + 1 < published.size() && published[cursor + 1].outputStart <= request.position)
        {
            ++cursor;
            request.crossed = true;
        }
        count = request.step > 0.0 ? playForward(request) : playBackward(request);
    }
    *position = request.position;
    *wanted = request.wanted;
    *crossed = request.crossed;
    return count;
}

int RelleAudioSource::playForward(ChunkRequest& request)
{
    std::size_t last = cursor;
    while (request.wanted > 0)
    {
        // A segment shorter than one step is passed over.
        while (cursor + 1 < published.size() && published[cursor + 1].outputStart <= request.position)
        {
            ++cursor;
            request.crossed = true;
        }
        const position_segment& d = published[cursor];
        last = cursor;
        const double sourcePosition = (request.position - d.outputStart) * d.direction + d.sourceStart;
        unsigned length = request.wanted;
        const bool hasNext = cursor + 1 < published.size();
        if (hasNext)
        {
            // Rounding up includes the last sample before the border. From position 90 with step 3
            // and the next start at 100, four samples play at 90, 93, 96 and 99, and the next one
            // at 102 belongs to the new segment.
            const double untilNext = std::ceil((published[cursor + 1].outputStart - request.position) / request.step);
            length = static_cast<unsigned>(std::min(untilNext, static_cast<double>(request.wanted)));
        }
        // A re-seek is reported only after a segment start was passed in this request, so a chunk
        // that continues the same segment plays on without one. Room for the chunk is tested after
        // it is added, so forward play needs a capacity of at least 1.
        play_chunk& chunk = request.add(sourcePosition + sourceOffset, d.direction == -1 ? -request.speed : request.speed,
                                        length, d.jump && request.crossed, d.ignored);
        if (d.ignored && hasNext && published[cursor + 1].kind == segmentKind::ignore)
            chunk.resumePosition = published[cursor + 1].resumePosition;
        // Compared before advance reduces the wanted count. If the request ends exactly at the
        // border, the cursor stays, and the next call moves it and notes the crossing.
        if (length < request.wanted)
            ++cursor;
        request.advance(length);
        if (request.wanted > 0)
            request.crossed = true;
        // Out of room with samples still wanted: the caller gets the position reached and the
        // remaining count, and nextJump is left unwritten.
        if (request.full())
            return request.count;
    }
    findNextJump(last, request);
    return request.count;
}

void RelleAudioSource::findNextJump(std::size_t after, ChunkRequest& request) const
{
    if (request.nextJump == nullptr)
        return;
    // The search starts behind the segment that supplied the last chunk. If no later segment needs
    // a re-seek, the caller's chunk keeps its previous content.
    for (std::size_t i = after + 1; i < published.size(); ++i)
        if (published[i].jump)
        {
            request.nextJump->sourcePosition = published[i].sourceStart;
            request.nextJump->rate = published[i].direction * request.speed;
            request.nextJump->ignored = false;
            return;
        }
}

int RelleAudioSource::playBackward(ChunkRequest& request)
{
    if (request.wanted == 0)
        return 0;
    std::size_t segment = cursor;
    while (request.wanted > 0 && !request.full())
    {
        const position_segment& d = published[segment];
        unsigned length = request.wanted;
        if (segment > 0)
        {
            // Both the distance and the step are negative here. From position 110 with step -3 and
            // the segment start at 100, four samples play at 110, 107, 104 and 101. The clamp
            // gives 0 when the position is already at or before the start, so the segment is
            // passed over.
            const double untilStart = std::ceil(-(request.position - d.outputStart) / request.step);
            length = static_cast<unsigned>(std::clamp(untilStart, 0.0, static_cast<double>(request.wanted)));
        }
        if (length > 0)
        {
            const double sourcePosition = (request.position - d.outputStart) * d.direction + d.sourceStart;
            // The speed is negative in backward play, so a reversed segment gets a positive rate
            // and its source is read forward.
            request.add(sourcePosition + sourceOffset, d.direction == -1 ? -request.speed : request.speed, length, d.jump,
                        d.ignored);
            request.advance(length);
        }
        // The index cannot drop below 0, because the first segment takes all the samples left. The
        // cursor is not moved here; the next call walks it back to the new position.
        if (request.wanted > 0)
            --segment;
    }
    return request.count;
}

void RelleAudioSource::setSourceOffset(std::int32_t offset)
{
    // Needs no rebuild, since segments are stored without the offset and it is added when
    // positions are read.
    sourceOffset = offset;
}

std::int32_t RelleAudioSource::getSourceOffset() const
{
    return sourceOffset;
}

std::recursive_mutex& RelleAudioSource::getLock()
{
    return lock;
}
