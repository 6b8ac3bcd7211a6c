/*
 * Keeps a track's cue point in step between the marker's event, the library row and the views that
 * show it. The event counts in samples of the file, and the clip converts between those and mix
 * positions for placing, sizing and setting the marker. A finished drag or setCueAtTimeline goes
 * from the event to the row through storeCue, while loadCue goes from the row to the event. The
 * track block and its clip are looked up through the component's parents, so the marker has
 * neither until it is added to a track block.
 */
#include "mixeditor/blocks/CueComponent.h"

#include "app/drawing/AggGraphicsContext.h"
#include "app/localisation/LanguageManager.h"
#include "app/widgets/AggTextLabel.h"
#include "exchange/helpers/TrackRows.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <cmath>

namespace
{
constexpr double lineWidth = 1.3;
constexpr double outlineWidth = 0.5;
constexpr float disabledAlpha = 0.2f;

agg::rgba8 aggColour(juce::Colour colour)
{
    return {colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha()};
}

// The mix view's track blocks show the same stored cues: they load them again.
void reloadMixCues()
{
    auto* mix = VantrelleHolder::getMixSequencerComponent();
    if (auto* layout = mix != nullptr ? dynamic_cast<ChannelLayoutComponent*>(mix->getChannelLayout()) : nullptr)
        layout->updateCueBlocks();
}
} // namespace

CueComponent::CueComponent(BlockLayout* layout, PositionedEvent* event, const juce::String& name)
    : PositionedComponent(name, layout, event, juce::Colour(cueColour), cueItem, false)
{
    getTitleLabel()->setVisible(false);
    setInterceptsMouseClicks(true, false);
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

TrackComponent* CueComponent::findTrackBlock() const
{
    return findParentComponentOfClass<TrackComponent>();
}

AudioClip* CueComponent::findClip() const
{
    auto* track = findTrackBlock();
    return track != nullptr ? track->getClip() : nullptr;
}

double CueComponent::getStoredCue()
{
    MusicRepository* repository = MusicRepository::getCurrent();
    AudioClip* clip = findClip();
    if (repository == nullptr || clip == nullptr)
        return 0.0;
    const auto row = readTrackRow(*repository, clip->getLibraryId(), false);
    // A missing row reads as 0, which hasStoredCue takes for no cue, just like the -1 of a cleared
    // one.
    return row != nullptr ? static_cast<double>(row->cue_point) : 0.0;
}

void CueComponent::storeCue(double position)
{
    MusicRepository* repository = MusicRepository::getCurrent();
    AudioClip* clip = findClip();
    if (repository == nullptr || clip == nullptr)
        return;
    {
        // One lock covers the check and the update, so the row can't go away between them; it is
        // released before the flush and the reloads.
        const MusicRepository::WriteLock lock(*repository);
        // The repository refuses an update of a missing row by throwing, out of a mouse callback.
        if (repository->getTrack(lock, clip->getLibraryId(), false) == nullptr)
            return;
        tl::TrackMd cue;
        cue.cue_point = static_cast<juce::int64>(std::trunc(position));
        // The column bit names cue_point alone, because the rest of this fresh record holds
        // nothing of the track's.
        repository->updateTrack(lock, clip->getLibraryId(), cue, trackColumnBit(TrackColumn::cue_point), true);
    }
    repository->flush();
    reloadMixCues();
    if (auto* library = VantrelleHolder::getComputerTrackLibraryComponent())
        library->refresh();
}

void CueComponent::clearCue()
{
    storeCue(noCue);
    if (auto* track = findTrackBlock())
        track->updateCue();
}

void CueComponent::loadCue()
{
    if (PositionedEvent* cue = getPositionedEvent())
        cue->setStart(getStoredCue(), false, false, true);
}

void CueComponent::setCueAtTimeline(double timelinePosition)
{
    PositionedEvent* cue = getPositionedEvent();
    AudioClip* clip = findClip();
    if (cue == nullptr || clip == nullptr)
        return;
    cue->setStart(clip->toEventPosition(timelinePosition), false, false, true);
    // Read back from the event, so the row gets the position the event really took, not the one
    // asked for.
    storeCue(cue->getStart());
}

double CueComponent::getCueTimelinePosition()
{
    PositionedEvent* cue = getPositionedEvent();
    AudioClip* clip = findClip();
    return cue != nullptr && clip != nullptr ? clip->toTimelinePosition(cue->getStart()) : 0.0;
}

void CueComponent::updateBounds()
{
    auto* track = findTrackBlock();
    AudioClip* clip = findClip();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (track == nullptr || clip == nullptr || converter == nullptr)
        return;
    // The track block's left edge is the clip's visible start.
    const int x = converter->lengthToPixels(getCueTimelinePosition() - clip->getVisibleStart());
    // Half the width is 4 of the 9 pixels: a cue 50 pixels into the block puts the left edge at
    // 46.
    setBounds(x - getWidth() / 2, 0, getWidth(), track->getHeight());
}

void CueComponent::resized()
{
    // Forces the fixed width whatever size was set. The nested resized call this can cause finds
    // the size already right, so it goes no deeper.
    setSize(markerWidth, getHeight());
    AudioClip* clip = findClip();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* cue = getPositionedEvent();
    if (clip == nullptr || converter == nullptr || cue == nullptr)
        return;
    double markerSamples = 0.0;
    converter->toPosition(markerWidth, markerSamples, true);
    // The width is added on the timeline and only then converted, since the clip's speeds make mix
    // and file lengths differ. If 9 pixels show 900 samples and the cue plays at 90000, the event
    // ends at the file position heard at 90900.
    cue->setEnd(clip->toEventPosition(getCueTimelinePosition() + markerSamples));
}

void CueComponent::dragFinished()
{
    PositionedEvent* cue = getPositionedEvent();
    // A click that leaves the marker on the stored cue skips the write, the flush and the reloads.
    if (cue != nullptr && cue->getStart() != getStoredCue())
        storeCue(cue->getStart());
}

double CueComponent::eventToTimeline(double x)
{
    AudioClip* clip = findClip();
    return clip != nullptr ? clip->toTimelinePosition(x) : x;
}

double CueComponent::timelineToEvent(double x)
{
    AudioClip* clip = findClip();
    return clip != nullptr ? clip->toEventPosition(x) : x;
}

double CueComponent::getTimelineScale()
{
    // The difference cancels the clip's place on the timeline: if 1 and 0 map to 5000.5 and 5000,
    // the scale is 0.5. It is taken at the file's first sample, and without a clip it is 1.
    return eventToTimeline(1.0) - eventToTimeline(0.0);
}

void CueComponent::reattachToEvent(bool attach)
{
    PositionedComponent::reattachToEvent(attach);
    if (attach)
        eventStateRestored();
}

void CueComponent::paint(juce::Graphics& g)
{
    auto& languages = lm::LanguageManager::getInstance();
    AggGraphicsContext agg(g, languages.getFontEngine(), languages.getFontCacheManager());
    const auto colour = getBlockColour().withAlpha(isEnabled() ? 1.0f : disabledAlpha);
    agg.lineColour = aggColour(colour);
    agg.fillColour = aggColour(colour);
    const double middle = markerShape.getCentreX() - 0.5;
    const auto top = static_cast<double>(markerShape.getY());
    agg.setLineWidth(lineWidth);
    agg.line(middle, top, middle, getHeight());
    agg.setLineWidth(outlineWidth);
    agg.triangle(markerShape.getX(), top, markerShape.getRight() - 1, top, middle, markerShape.getBottom());
}

CueBlock createCueBlock(TrackComponent& track, BlockLayout* layout)
{
    CueBlock cue;
    // The block is handed a plain pointer to the event, so the event is made first; the member
    // order of CueBlock destroys the block before it.
    cue.event = std::make_unique<CuePositionedEvent>(false);
    cue.block = std::make_unique<CueComponent>(layout, cue.event.get(), "Cue");
    track.addChildComponent(*cue.block);
    return cue;
}
