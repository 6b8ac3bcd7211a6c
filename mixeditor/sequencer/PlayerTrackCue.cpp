#include "mixeditor/sequencer/PlayerTrackCue.h"

#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <cmath>

double PlayerTrackCue::getStoredCue()
{
    MusicRepository* library = MusicRepository::getCurrent();
    if (library == nullptr)
        return 0.0;
    const MusicRepository::ReadLock lock(*library);
    const auto track = library->getTrack(lock, clip.getLibraryId(), false);
    return track != nullptr ? static_cast<double>(track->cue_point) : 0.0;
}

double PlayerTrackCue::getCueTimelinePosition()
{
    return clip.toTimelinePosition(getStoredCue());
}

void PlayerTrackCue::setCueAtTimeline(double timelinePosition)
{
    MusicRepository* library = MusicRepository::getCurrent();
    if (library == nullptr)
        return;
    {
        const MusicRepository::WriteLock lock(*library);
        tl::TrackMd changed;
        changed.cue_point = static_cast<juce::int64>(std::trunc(clip.toEventPosition(timelinePosition)));
        library->updateTrack(lock, clip.getLibraryId(), changed, trackColumnBit(TrackColumn::cue_point), true);
    }
    library->flush();
    if (auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent())
        tracks->refresh();
}
