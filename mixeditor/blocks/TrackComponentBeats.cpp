// The track block's beats: its beat list, its beat lines at the current zoom and the beat lists that
// snapping and beat matching read.
#include "mixeditor/blocks/TrackComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackRows.h"
#include "mixeditor/blocks/BeatGrid.h"
#include "mixeditor/blocks/RealToLogicalInternalPositionMapper.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/positions/RelleAudioSource.h"
#include "musicdb/repository/MusicRepository.h"

using vexolin::audioengine::getEngineSampleRate;

// An empty beatList means not read yet, so a track without beats is tried again at each call. The
// analysis text is handed to the clip only if the clip has no beats of its own.
const std::vector<BeatEntry>& TrackComponent::loadBeatList()
{
    AudioClip* clip = getClip();
    if (!beatList.empty() || clip == nullptr)
        return beatList;
    const juce::String text = getStructuredContentText();
    if (text.isNotEmpty() && clip->getBeatList().empty())
        clip->setTrackAnalysedData(text);
    for (const AudioClip::beat_entry& beat : clip->getBeatList())
        beatList.push_back({static_cast<double>(beat.position), static_cast<double>(beat.bpm)});
    return beatList;
}

juce::String TrackComponent::getStructuredContentText()
{
    MusicRepository* repository = MusicRepository::getCurrent();
    AudioClip* clip = getClip();
    // The text is cached once it is non-empty; an empty result is asked for again next time.
    if (structuredText.isEmpty() && repository != nullptr && clip != nullptr)
        structuredText = getStructuredContentFile(*repository, clip->getLibraryId());
    return structuredText;
}

double TrackComponent::getDatabaseTempo()
{
    MusicRepository* repository = MusicRepository::getCurrent();
    AudioClip* clip = getClip();
    if (repository == nullptr || clip == nullptr)
        return 0.0;
    const auto track = readTrackRow(*repository, clip->getLibraryId(), false);
    return track != nullptr ? track->bpm : 0.0;
}

double TrackComponent::getBeatPeriod()
{
    const double tempo = getDatabaseTempo();
    // A tempo of 0 has no beat length, so -1 stands for unknown. At 44100 frames a second, 120
    // beats a minute make 22050 frames.
    return tempo != 0.0 ? beatgrid::beatLength(getEngineSampleRate(), tempo) : -1.0;
}

double TrackComponent::getFirstBeatOffset()
{
    AudioClip* clip = getClip();
    if (clip == nullptr || !clip->isSourceReady())
        return 0.0;
    const double visibleStart = clip->getVisibleStart();
    // With the visible start at 1000, a beat heard at 900 is passed over and one heard at 1400
    // returns 400. A beat can have several output positions, or none if its stretch is skipped.
    for (const BeatEntry& beat : loadBeatList())
        for (const double logical : clip->getRelleAudioSource()->findOutputPositions(beat.position))
            if (const double heard = clip->toTimelinePosition(logical); heard >= visibleStart)
                return heard - visibleStart;
    return 0.0;
}

GridLines& TrackComponent::getGridLines()
{
    GridLines& lines = PositionedComponent::getAttachedList();
    AudioClip* clip = getClip();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (clip == nullptr || !clip->isSourceReady() || converter == nullptr)
        return lines;
    // Taken before the emptiness test, so that two callers cannot both fill the list. resized()
    // already holds this lock when it calls here.
    const std::lock_guard guard(gridLock);
    if (!lines.empty() || loadBeatList().empty())
        return lines;
    double minimumLength = 0.0;
    // The smallest pixel gap is turned into frames at the current zoom, so zooming out raises it
    // and the spacing is chosen to match.
    converter->toPosition(beatgrid::minimumLinePixels, minimumLength, true);
    const beatgrid::Spacing spacing =
        beatgrid::spacingFor(minimumLength, beatgrid::beatLength(getEngineSampleRate(), getDatabaseTempo()));
    // beatList can be read directly because loadBeatList() in the test above has filled it.
    const GridLines input = beatgrid::linesFromBeats(beatList, spacing);
    lines.reserve(input.size()); // each line is played at least once, unless a stretch is skipped
    RealToLogicalInternalPositionMapper mapper(input, lines);
    clip->getRelleAudioSource()->mapPositionList(mapper);
    return lines;
}

std::vector<BeatEntry> TrackComponent::getBeatGrid()
{
    return placedBeats([this](double logical, double& position) {
        // Subtracting the clip's start makes the position relative: with a start of 1000, a beat
        // heard at 1500 becomes 500, and one at 900 becomes -100 and is left out. getClip() needs
        // no test here, as placedBeats calls this only after it has found a clip.
        position = getClip()->toTimelinePosition(logical) - getClip()->getStart();
        return position >= 0.0;
    });
}

std::vector<BeatEntry> TrackComponent::getBeatGridInRange(double from, double to)
{
    return placedBeats([from, to](double logical, double& position) {
        position = logical;
        return from <= logical && logical <= to;
    });
}

std::vector<BeatEntry> TrackComponent::placedBeats(const std::function<bool(double, double&)>& place)
{
    std::vector<BeatEntry> placed;
    AudioClip* clip = getClip();
    if (clip == nullptr || !clip->isSourceReady())
        return placed;
    double position = 0.0;
    // A beat inside a region that is played three times yields up to three entries with the same
    // tempo. Entries arrive beat by beat, not in order of position, so the sort below is needed.
    for (const BeatEntry& beat : loadBeatList())
        for (const double logical : clip->getRelleAudioSource()->findOutputPositions(beat.position))
            if (place(logical, position))
                placed.push_back({position, beat.tempo});
    beatgrid::sortAndThin(placed, getEngineSampleRate());
    return placed;
}

GridLines& TrackComponent::getAttachedList()
{
    // The list is built on demand. getGridLines() and clearGridLines() name the base class's
    // version explicitly, since a virtual call would come back here and recurse, or build the
    // lines just to clear them.
    return getGridLines();
}

void TrackComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Only marks the lines stale by emptying them; they are rebuilt when next asked for.
    if (source == getClip())
        clearGridLines();
}

void TrackComponent::clearGridLines()
{
    // Clearing takes the same lock as building, so the list is not emptied while getGridLines()
    // fills it on another thread.
    const std::lock_guard guard(gridLock);
    PositionedComponent::getAttachedList().clear();
}
