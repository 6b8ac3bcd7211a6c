#pragma once

#include "mixeditor/blocks/BeatEntry.h"
#include "mixmodel/clip/AudioClip.h"

#include <vector>

// The arithmetic of a beat-matched crossfade over plain lists: which beat of the earlier ("previous")
// clip each beat of the later ("next") clip falls on, the speed list that makes the next clip's beats
// land on them, and that list written back into the clip's own speed map and key points.
//
// Positions: the previous clip's beats in mix frames from its untrimmed start (`getBeatGrid`), the
// next clip's in logical frames (`getBeatGridInRange`); the working speed list in timeline frames
// from the next clip's untrimmed start, its speeds in source frames per timeline frame.
//     auto pairs = beatmatch::pairBeats(previousGrid, previousStart, nextGrid, nextStart, start, end);
//     auto working = beatmatch::buildSpeedList(pairs, previousStart, nextStart, trimmed);
//     double offset = beatmatch::alignmentOffset(pairs, previousStart, nextStart, working);
//     ... move the next clip by offset, then
//     beatmatch::appendFinalEntry(working, end - movedNextStart);
//     auto map = beatmatch::toSourceMap(working, clip.getSourceSpeedMap());
namespace beatmatch
{
// The tag of the speed entries that beat matching makes; pruning removes them again.
inline constexpr int matchTag = 0;
// A beat interval that differs from the segment's fitted line by more than this percentage starts
// a new segment.
inline constexpr double maximumDeviationPercent = 1.0;

struct BeatPair
{
    double previous = 0.0; // mix frames from the previous clip's untrimmed start
    double next = 0.0;     // logical frames of the next clip
};

// Pairs the next clip's beats heard in [start, end) (mix frames, taking each logical position as
// heard at nextStart + position) with successive beats of the previous clip, from the one nearest
// to the first. Empty when either list is empty or when the nearest beat is the previous clip's last.
std::vector<BeatPair> pairBeats(const std::vector<BeatEntry>& previous, double previousStart,
                                const std::vector<BeatEntry>& next, double nextStart, double start, double end);
// The mix position at which the next clip plays a logical position through the speed list.
double toMixPosition(double logical, double nextStart, const AudioClip::SpeedMap& speeds);
// The working speed list: one entry {0, 1.0} and, for each stretch of the previous clip's steady
// tempo with at least three paired beats, the speed that maps the next clip's beats onto it. A next
// clip trimmed at its start keeps its first speed up to its first paired beat.
AudioClip::SpeedMap buildSpeedList(const std::vector<BeatPair>& pairs, double previousStart, double nextStart,
                                   bool trimmedAtStart);
// How far the next clip moves so that its first paired beat, played through the list, coincides
// with the previous clip's. The pairs must not be empty.
double alignmentOffset(const std::vector<BeatPair>& pairs, double previousStart, double nextStart,
                       const AudioClip::SpeedMap& speeds);
// Holds the last speed up to the overlap's end (timeline frames from the moved next clip's start).
void appendFinalEntry(AudioClip::SpeedMap& speeds, double overlapEnd);
// The source position of the working list's last entry: where the matched stretch ends.
int matchedEnd(const AudioClip::SpeedMap& speeds);
// The clip's new source map: the working list's entries at their source positions, then the clip's
// entries beyond the last of them that beat matching did not make; speeds clamped into [0, 2].
AudioClip::SpeedMap toSourceMap(const AudioClip::SpeedMap& speeds, const AudioClip::SpeedMap& current);
// The key points of pitch mode for the source map: 1200 x log2(speed) cents at each entry up to
// `last`, then the clip's current key points beyond it.
AudioClip::SpeedMap keyPointsFor(const AudioClip::SpeedMap& sourceMap, int last, const AudioClip::SpeedMap& current);
// The map without the entries beat matching made; false when it had none.
bool withoutMatchEntries(const AudioClip::SpeedMap& map, AudioClip::SpeedMap& pruned);
// The value rounded to the nearest integer, ties to even (a marker position).
int roundToEven(double value);
// Whether the previous clip's source position at the next clip's start, rounded, still lies within
// one engine block of the marker the last match left.
bool isMatchedAt(double previousSource, int marker, int blockSize);
} // namespace beatmatch
