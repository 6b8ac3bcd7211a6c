/*
 * Tests a mix against five rules: total length, tracks per artist, tracks per album, number of
 * different tracks, and repetition within a track. The clips are first grouped by library id,
 * since all rules but the length rule work on tracks. Each rule runs whatever the others found,
 * and its failure becomes one bit of the result and one line of the text. Nothing is kept between
 * calls.
 */
#include "webservice/publish/LocalPublicationRules.h"

#include "audioengine/graph/EngineGlobals.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/clip/AudioClip.h"

#include <cmath>
#include <map>
#include <set>

namespace
{
constexpr int longestMixSeconds = 3600;
constexpr int mostTracksPerArtist = 3;
constexpr int mostTracksPerAlbum = 2;
constexpr int fewestDistinctTracks = 5;
// A clip longer than this counts as a real repetition of its track; shorter ones are loops.
constexpr int longestLoopSeconds = 30;
constexpr int mostLongClipsPerTrack = 1;
constexpr int mostStartOffsetsPerTrack = 2;

// The clips of each library track, the tracks in id order, each track's clips in input order.
using UniqueTracks = std::map<juce::int64, std::vector<AudioClip*>>;

// Drops the fraction, so a limit is exceeded only by a full second more: 30.9 s at 44100 Hz is
// 1362690 samples and gives 30, which is not longer than 30.
int wholeSeconds(double samples)
{
    return static_cast<int>(samples / vexolin::audioengine::getEngineSampleRate());
}

// A group is created only together with its first clip, so it is never empty and callers may use
// front().
UniqueTracks groupByTrack(const std::vector<AudioClip*>& clips)
{
    UniqueTracks tracks;
    for (auto* clip : clips)
        tracks[clip->getLocalContext().getLibraryId()].push_back(clip);
    return tracks;
}

bool isTooLong(const std::vector<AudioClip*>& clips)
{
    double latestEnd = 0.0;
    for (auto* clip : clips)
        latestEnd = std::max(latestEnd, clip->getVisibleEnd());
    return wholeSeconds(latestEnd) > longestMixSeconds;
}

// Whether any non-empty text, taken from each track's first clip, is shared by more than most tracks.
template <typename TextOf>
bool anyTextSharedByMoreThan(const UniqueTracks& tracks, int most, TextOf textOf)
{
    std::map<juce::String, int> counts;
    // Each track counts once, however many clips it has. With a limit of 3, an artist's third
    // track still passes and the fourth returns true.
    for (const auto& [trackId, trackClips] : tracks)
        if (const juce::String text = textOf(*trackClips.front()); text.isNotEmpty() && ++counts[text] > most)
            return true;
    return false;
}

// A track used once passes whatever its length. Otherwise it may have at most two different start
// offsets and at most one clip above the loop length.
bool repeatsImproperly(const std::vector<AudioClip*>& trackClips)
{
    if (trackClips.size() < 2)
        return false;
    std::set<juce::int64> startOffsets;
    // Truncated so that fractions make no difference: offsets 0.0, 0.4 and 44100.7 give the two
    // values 0 and 44100, which is still allowed.
    for (auto* clip : trackClips)
        startOffsets.insert(static_cast<juce::int64>(std::trunc(clip->getLeftOffset())));
    if (static_cast<int>(startOffsets.size()) > mostStartOffsetsPerTrack)
    {
        logDebug("Publish rules: more than two tracks having diffrent start offsets");
        return true;
    }
    int longClips = 0;
    for (auto* clip : trackClips)
        if (wholeSeconds(clip->getVisibleLength()) > longestLoopSeconds)
            ++longClips;
    if (longClips > mostLongClipsPerTrack)
    {
        logDebug("Publish rules: more than one track have length longer than "
                 "m_maximumLoopLengthInSecondsPublicationRule");
        return true;
    }
    return false;
}

bool anyTrackRepeatsImproperly(const UniqueTracks& tracks)
{
    bool improper = false;
    // The call stands before the || so that it runs for each track and logs each one's reason; the
    // other way round, the first failure would skip the rest.
    for (const auto& [trackId, trackClips] : tracks)
        improper = repeatsImproperly(trackClips) || improper;
    return improper;
}
} // namespace

// Returns 0 when all rules pass, otherwise the flags of the failed ones. The lines are appended to
// text, which is not cleared first. An empty clip list fails only the rule on too few tracks.
int checkLocalPublicationRules(const std::vector<AudioClip*>& clips, juce::String& text)
{
    using namespace publicationrules;
    const UniqueTracks tracks = groupByTrack(clips);
    int failed = 0;
    const auto check = [&](bool fails, int flag, const char* logLine) {
        if (!fails)
            return;
        logDebug(logLine);
        failed |= flag;
    };
    check(isTooLong(clips), mixTooLong, "Publish rules:Mix to long");
    check(anyTextSharedByMoreThan(tracks, mostTracksPerArtist,
                                  [](AudioClip& clip) { return clip.getGlobalContext().getFuzzyId().getArtist(); }),
          similarArtists, "Publish rules:Similar Artists");
    check(anyTextSharedByMoreThan(tracks, mostTracksPerAlbum,
                                  [](AudioClip& clip) { return clip.getGlobalContext().getFuzzyId().getAlbum(); }),
          similarAlbums, "Publish rules:Similar Albums");
    check(static_cast<int>(tracks.size()) < fewestDistinctTracks, tooFewTracks,
          "Publish rules:Too few (unique) tracks");
    check(anyTrackRepeatsImproperly(tracks), improperRepetition, "Publish rules:rule improper repetition of tracks");

    const std::pair<int, const char*> textKeys[] = {{mixTooLong, "rule_mix_to_long"},
                                                    {similarArtists, "rule_similar_artists"},
                                                    {similarAlbums, "rule_similar_album"},
                                                    {tooFewTracks, "rule_too_few_tracks"},
                                                    {improperRepetition, "rule_improper_repetition_of_tracks"}};
    // Needs a separate bit for each flag. A 3700 s mix of three tracks that breaks no other rule
    // sets mixTooLong and tooFewTracks and adds two lines, in the table's order.
    for (const auto& [flag, key] : textKeys)
        if ((failed & flag) != 0)
            text << "- " << juce::translate(key) << "\n";
    return failed;
}
