/*
 * Works out a loop's length, its per-pass offsets and the segments that make a clip repeat. Edits
 * change loopLength, Iterations or the sparse Offsets list; updateLength then refreshes the offset
 * sums, moves the event's end and passes the change down to the loops inside. For the position
 * map, resetSegments clears the running offsets, nextSegment proposes the next pass and
 * acceptSegment advances to it. A re-loop reads its parent's passStart and sums, so the parent
 * must have been worked out first.
 */
#include "mixmodel/tools/LoopAudioProcess.h"

#include "audioengine/graph/AudioProcessContainer.h"
#include "audioengine/graph/TypeCode.h"
#include "mixmodel/archive/EventStreams.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double minimumLoopLength = 200.0;
// A pass that no later pass limits.
constexpr double openPassLength = 1e10;

// Lowers the binary exponent, dividing by a power of two without rounding error: 48000 with times
// 3 gives 6000.
double halved(double length, int times)
{
    return std::ldexp(length, -times);
}
} // namespace

LoopAudioProcess::LoopAudioProcess(std::string name) : PositionToolProcess(std::move(name)) {}

LoopAudioProcess::~LoopAudioProcess() = default;

bool LoopAudioProcess::prepare(int, bool)
{
    updateLength();
    return true;
}

std::uint32_t LoopAudioProcess::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xlop");
}

juce::String LoopAudioProcess::getTypeName()
{
    return "LoopAudioProcess";
}

void LoopAudioProcess::setStart(double position, bool, bool, bool notify)
{
    PositionedEvent::setStart(position, false, false, notify);
}

// In Mode the new span becomes a single pass. Otherwise whole passes are counted and the fraction
// dropped: a span of 1000 over a loop length of 300 gives 3. The event's end still goes exactly
// where asked; the next updateLength puts it on a pass boundary.
void LoopAudioProcess::setEnd(double position)
{
    const double span = position - Start;
    if (Mode)
    {
        loopLength = span;
        Iterations = 1;
    }
    else
    {
        // A loop without a length yet counts as one pass; the cast stays within int range.
        const double passes = loopLength > 0.0 ? span / loopLength : 1.0;
        Iterations = static_cast<std::int32_t>(std::clamp(passes, 1.0, double(std::numeric_limits<std::int32_t>::max())));
    }
    PositionedEvent::setEnd(position);
}

void LoopAudioProcess::setLength(double length)
{
    if (Mode)
        loopLength = std::max(length, minimumLoopLength);
    PositionedEvent::setLength(length);
}

// Switching on takes the whole visible span as the loop length. Switching off keeps loopLength,
// which setEnd then uses to count passes.
void LoopAudioProcess::setMode(bool loopLengthMode)
{
    Mode = loopLengthMode;
    if (Mode)
        setLength(getVisibleLength());
}

void LoopAudioProcess::setReLoop(bool shouldReLoop)
{
    if (!Mode || shouldReLoop == ReLoop)
        return;
    ReLoop = shouldReLoop;
    notifyChange(EndChanged, getVisibleEnd());
}

void LoopAudioProcess::setParent(LoopAudioProcess* parent)
{
    Parent = parent;
    // Parent is a bare pointer, so a loaded parent that is still the current one must stay owned
    // here; it is freed only once another parent, or none, replaces it.
    if (loadedParent != nullptr && loadedParent.get() != parent)
        loadedParent.reset();
}

void LoopAudioProcess::dropReLoop()
{
    ReLoop = false;
}

// A re-loop with a parent ignores its own loopLength and starts from the parent's length, offsets
// included. Its own offset sums are added before halving, so they shrink too. A parent of 48000
// without offsets at depth 2 gives 12000. The sums must be current, which updateLength sees to.
double LoopAudioProcess::getLoopLength(bool withOffsets)
{
    double length = ReLoop && Parent != nullptr ? Parent->getLoopLength(true) : loopLength;
    if (withOffsets)
        length += sumSecond - sumFirst;
    if (ReLoop && depth > 0)
        length = halved(length, depth);
    return length;
}

void LoopAudioProcess::setReLoopDepth(int newDepth)
{
    if (Parent == nullptr || newDepth == depth)
        return;
    depth = newDepth;
    // The halved length is also stored in loopLength, because deriveDepthFromParent later recovers
    // the depth from it.
    loopLength = halved(Parent->getLoopLength(true), newDepth);
    setLength(loopLength);
}

void LoopAudioProcess::setIterations(int iterations)
{
    // Going from 4 passes to 2 drops entries 2 and 3. Left in place they would still count in
    // sumOffsets, and getOrCreateOffsets would raise Iterations again to cover them.
    if (iterations < Iterations)
        std::erase_if(Offsets, [iterations](const OffsetEntry& e) { return e.first >= std::uint32_t(iterations); });
    Iterations = iterations;
    updateLength();
}

LoopAudioProcess::OffsetPair LoopAudioProcess::getIterationOffsets(int iteration) const
{
    // Iteration 0 wraps to the largest index, for which no entry is found, so the result is a pair
    // of zeros.
    return findOffsets(static_cast<std::uint32_t>(iteration - 1));
}

void LoopAudioProcess::adjustIterationOffset(int iteration, double amount, bool firstOffset, bool add, bool update)
{
    const int index = iteration - 1;
    // The start of a plain loop's first iteration cannot be shifted, only its end; a re-loop may
    // shift both.
    const int lowest = firstOffset && !ReLoop ? 1 : 0;
    if (index < lowest || index > Iterations - 1)
        return;
    OffsetPair& entry = getOrCreateOffsets(static_cast<std::uint32_t>(index));
    float& value = firstOffset ? entry.first : entry.second;
    value = static_cast<float>(add ? value + amount : amount);
    if (update)
        updateLength();
}

// Takes absolute positions and stores their distance from base: base 1000 with 1010 and 990 gives
// 10 and -10. An iteration beyond the current count raises Iterations; one below 1 stores nothing.
void LoopAudioProcess::setIterationOffsets(int iteration, double base, OffsetPair positions)
{
    if (iteration >= 1)
        getOrCreateOffsets(static_cast<std::uint32_t>(iteration - 1)) = {static_cast<float>(positions.first - base),
                                                                          static_cast<float>(positions.second - base)};
    updateLength();
}

double LoopAudioProcess::getOffsetLimit(int iteration, bool lastOpen)
{
    return getMinPassLength(iteration, true, lastOpen) - minimumLoopLength;
}

void LoopAudioProcess::updateLength()
{
    // The sums come first because getLoopLength of every child reads them from its parent.
    sumOffsets();
    // Calls the base setEnd, since this class's own would overwrite the loop length or the pass
    // count. The first pass has the plain length and is added separately: length 1000, 3 passes
    // and a second offset of 100 in entry 0 give 1000 + 1100 + 1100 = 3200.
    PositionedEvent::setEnd(Start + getPassesLength(Iterations) + getLoopLength(false));
    for (LoopAudioProcess* child : childLoops())
        child->updateLength();
}

// Offsets holds only passes that were given an entry, sorted by index for the binary search; a
// missing entry means no shift.
LoopAudioProcess::OffsetPair LoopAudioProcess::findOffsets(std::uint32_t index) const
{
    const auto found = std::lower_bound(Offsets.begin(), Offsets.end(), index,
                                        [](const OffsetEntry& e, std::uint32_t i) { return e.first < i; });
    return found != Offsets.end() && found->first == index ? found->second : OffsetPair{0.0f, 0.0f};
}

// Inserts at the sorted place, so findOffsets keeps working. The returned reference is good only
// until Offsets next changes. Iterations grows to cover the highest entry: index 4 makes it at
// least 5.
LoopAudioProcess::OffsetPair& LoopAudioProcess::getOrCreateOffsets(std::uint32_t index)
{
    auto found = std::lower_bound(Offsets.begin(), Offsets.end(), index,
                                  [](const OffsetEntry& e, std::uint32_t i) { return e.first < i; });
    if (found == Offsets.end() || found->first != index)
        found = Offsets.insert(found, {index, {0.0f, 0.0f}});
    Iterations = std::max<std::int32_t>(Iterations, static_cast<std::int32_t>(Offsets.back().first + 1));
    return found->second;
}

void LoopAudioProcess::sumOffsets()
{
    sumFirst = sumSecond = 0.0f;
    for (const auto& [index, offsets] : Offsets)
    {
        sumFirst += offsets.first;
        sumSecond += offsets.second;
    }
}

double LoopAudioProcess::getPassesLength(int passes)
{
    double passLength = getLoopLength(false);
    double total = 0.0;
    const int counted = std::min(Iterations - 1, passes);
    for (int i = 0; i < counted; ++i)
    {
        const OffsetPair offsets = findOffsets(static_cast<std::uint32_t>(i));
        passLength += offsets.second - offsets.first;
        total += passLength;
    }
    return total;
}

// Finds the shortest pass that a shift at this iteration can affect, as offsets carry on into all
// later passes. With length 1000, 3 iterations and a second offset of -300 in entry 1, the lengths
// run 1000, 700, 700, so the result is 700 and getOffsetLimit returns 500. With lastOpen, the
// next-to-last iteration is limited only by re-loops inside.
double LoopAudioProcess::getMinPassLength(int iteration, bool withChildren, bool lastOpen)
{
    double result = openPassLength;
    if (!(Iterations == iteration + 1 && lastOpen))
    {
        const double length = getLoopLength(false);
        if (iteration <= 0)
            result = length;
        double passLength = length;
        for (int i = 0; i < Iterations; ++i)
        {
            const OffsetPair offsets = findOffsets(static_cast<std::uint32_t>(i));
            // Runs from entry 0 even for passes not compared, because each length builds on the
            // one before.
            passLength += offsets.second - offsets.first;
            if (i >= iteration - 1)
                result = std::min(result, passLength);
        }
    }
    if (withChildren)
        for (LoopAudioProcess* child : childLoops())
            if (child->ReLoop)
                result = std::min(result, child->getMinPassLength(-1, false, false));
    return result;
}

std::vector<LoopAudioProcess*> LoopAudioProcess::childLoops()
{
    std::vector<LoopAudioProcess*> children;
    auto* container = dynamic_cast<vexolin::audioengine::AudioProcessContainer*>(getParent());
    if (container == nullptr)
        return children;
    vexolin::audioengine::AudioProcess* process = nullptr;
    // The container signals its end by returning false. Parent links are compared by address, so
    // only direct children are found.
    for (int i = 0; container->getProcess(i, &process); ++i)
        if (auto* loop = dynamic_cast<LoopAudioProcess*>(process); loop != nullptr && loop != this && loop->Parent == this)
            children.push_back(loop);
    return children;
}

void LoopAudioProcess::resetSegments()
{
    PositionProcessor::resetSegments();
    accumulatedFirst = accumulatedSecond = previousFirst = previousSecond = 0.0f;
    if (ReLoop)
    {
        // Entry 0 already moves the end of a re-loop's first pass, so it is loaded before the
        // first step; a plain loop's first pass ends at the unshifted passEnd.
        const OffsetPair first = findOffsets(0);
        accumulatedFirst = previousFirst = first.first;
        accumulatedSecond = previousSecond = first.second;
    }
}

// Going forward, a new pass begins on the output where the running one reaches its shifted end,
// and the source jumps back to the shifted pass start. With output 2000, source 7000 and length
// 1000, the second pass starts at output 3000, source 7000 again. Backward play mirrors this: it
// runs from passEnd down to passStart and jumps up to the end.
void LoopAudioProcess::nextSegment(position_segment& candidate, const position_segment& current)
{
    candidate = startCandidate(current, 1, true);
    const int visibleStart = spanStart();
    const double length = getLoopLength(false);
    const bool inParent = ReLoop && Parent != nullptr;
    if (current.direction == 1)
    {
        if (stepCounter == 0)
        {
            candidate.outputStart = visibleStart;
            // Source position that play has reached at the visible start: source 5000 at output 0
            // and a visible start of 2000 give 7000.
            passStart = current.sourceStart + visibleStart - current.outputStart;
            if (inParent)
                passStart = Parent->passStart + Parent->sumFirst;
            else
                candidate.jump = false;
            passEnd = passStart + length;
            candidate.sourceStart = static_cast<std::int32_t>(passStart);
        }
        else if (stepCounter < Iterations)
        {
            candidate.outputStart = current.outputStart + static_cast<std::int32_t>(passEnd + previousSecond - current.sourceStart);
            candidate.sourceStart = static_cast<std::int32_t>(passStart + accumulatedFirst);
        }
        else
        {
            candidate.direction = position_segment::noMoreSegments;
            return;
        }
    }
    else if (stepCounter == 0)
    {
        candidate.outputStart = visibleStart;
        // Backward play enters the loop at its end, so the reached source position becomes passEnd
        // and the start lies one length below it.
        passStart = (current.outputStart - visibleStart + current.sourceStart) - length;
        if (inParent)
            passStart = Parent->passStart + Parent->sumFirst;
        passEnd = passStart + length;
        candidate.sourceStart = static_cast<std::int32_t>(passEnd);
    }
    else if (stepCounter < Iterations + (ReLoop ? 1 : 0))
    {
        candidate.outputStart = current.outputStart + static_cast<std::int32_t>(current.sourceStart - (accumulatedFirst + passStart));
        candidate.sourceStart = static_cast<std::int32_t>(previousSecond + passEnd);
    }
    else
    {
        candidate.direction = position_segment::noMoreSegments;
        return;
    }
    flagRepeat(candidate);
}

void LoopAudioProcess::acceptSegment(position_segment& segment)
{
    lastAccepted = segment;
    segment.processorIndex = order;
    const bool passesLeft = stepCounter < Iterations;
    // The first pass gets step -1, the second 0, and so on.
    segment.step = passesLeft ? stepCounter - 1 : -1;
    if (!passesLeft)
        return;
    // Saved before the addition: nextSegment needs the old sums for the end of the accepted pass
    // and the new ones for the start of the following pass.
    previousFirst = accumulatedFirst;
    previousSecond = accumulatedSecond;
    // A re-loop reads one entry ahead, because resetSegments has already used entry 0.
    const OffsetPair offsets = findOffsets(static_cast<std::uint32_t>(ReLoop ? stepCounter + 1 : stepCounter));
    accumulatedFirst += offsets.first;
    accumulatedSecond += offsets.second;
    ++stepCounter;
}

std::uint32_t LoopAudioProcess::getKind()
{
    return segmentKind::loop;
}

// Old pairs held the start and end shift of the same row; the new entry joins a row's first with
// the next row's second. For a plain loop, (10, 0), (20, 5) becomes entry 0 with 10 and 5, entry 1
// with 20 and 0. All-zero entries are left out, and indices are pushed in rising order as
// findOffsets needs.
void LoopAudioProcess::convertOldOffsets(const std::vector<std::pair<double, double>>& old)
{
    Offsets.clear();
    if (old.empty())
        return;
    std::uint32_t shift = 0;
    if (ReLoop && old[0].second != 0.0)
    {
        Offsets.push_back({0, {0.0f, static_cast<float>(old[0].second)}});
        shift = 1;
    }
    const std::size_t n = old.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (old[i].first != 0.0 || old[i + 1].second != 0.0)
            Offsets.push_back({shift + std::uint32_t(i), {float(old[i].first), float(old[i + 1].second)}});
    if (old[n - 1].first != 0.0)
        Offsets.push_back({shift + std::uint32_t(n - 1), {float(old[n - 1].first), 0.0f}});
}

// The depth is not stored: it follows from the two stored lengths, as a re-loop's length is its
// parent's halved depth times.
void LoopAudioProcess::deriveDepthFromParent()
{
    if (!ReLoop || Parent == nullptr || loopLength <= 0.0 || Parent->loopLength <= 0.0)
        return;
    // Stored lengths 12000 and 48000 give a ratio of 0.25, a log of -2 and so depth 2. Rounding
    // absorbs lengths that are not exact halvings; a re-loop longer than its parent gets 0.
    depth = std::max(0, -static_cast<int>(std::nearbyint(std::log2(loopLength / Parent->loopLength))));
}

bool LoopAudioProcess::readFromStream(std::iostream& stream, unsigned flags)
{
    return readEventFromStream(stream, flags, "loopAudioProcess", *this);
}

void LoopAudioProcess::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, "loopAudioProcess", *this);
}
