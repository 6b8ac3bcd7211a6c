/*
 * Runs the transport of the mix: cueing, jumps between the track blocks of lane 1, and the stop at
 * the end of the mix. All of it acts on the stream node that bindToEngine finds, and most methods
 * use that node without a check, so initialise has to come first. Positions are counted in
 * samples, and the track blocks are gathered from the layout again for each jump or skip.
 */
#include "mixeditor/sequencer/MixSequencerComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixeditor/sequencer/MixSequencerLayoutComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"

#include <cmath>
#include <stdexcept>

namespace
{
constexpr char mixStreamPath[] = "Mixer/MixStream";

// Turns a time in seconds into a count of samples: at 44100 Hz, 0.2 becomes 8820.
double seconds(double count)
{
    return count * vexolin::audioengine::getEngineSampleRate();
}
} // namespace

MixSequencerComponent::MixSequencerComponent(vexolin::audioengine::AudioManager* audioManager)
    : SequencerComponent(audioManager, 0.1)
{
}

void MixSequencerComponent::bindToEngine()
{
    SequencerComponent::bindToEngine();
    streamNode = dynamic_cast<ExtPositionAudioProcess*>(audioManager->engine.findProcess(mixStreamPath));
    // The cast gives null both for a missing node and for a node of another type, so either one
    // throws.
    if (streamNode == nullptr)
        throw std::logic_error("the engine has no mix stream node");
    juce::PropertiesFile& stored = settings::getUserSettings();
    SequencerComponent::setAutoScroll(stored.getBoolValue(settings::keys::autoScroll, true));
    streamNode->setVinylMode(stored.getBoolValue(settings::keys::vinylMode, true));
}

void MixSequencerComponent::initialise(bool isPlayer)
{
    bindToEngine();
    setLayout(std::make_unique<MixSequencerLayoutComponent>(this));
    SequencerComponent::initialise(isPlayer);
}

void MixSequencerComponent::positionChanged(double position)
{
    SequencerComponent::positionChanged(position);
    const double total = getTotalLength();
    // The comparison is strict, so the position that pauseAt seeks to, exactly the total length,
    // does not count as past the end and cause another pause.
    if (total < streamNode->getPosition())
        pauseAt(total);
}

void MixSequencerComponent::zoomToFit()
{
    SequencerComponent::zoomToFit();
    // The null check lets this run before bindToEngine has found the node.
    if (streamNode != nullptr && getTotalLength() < streamNode->getPosition())
        pauseAt(0.0);
}

void MixSequencerComponent::pauseAt(double position)
{
    streamNode->setPlayMode(PositionAudioProcess::Stop);
    streamNode->seek(position, true, true);
}

void MixSequencerComponent::cue()
{
    const double position = streamNode->getPosition();
    const bool paused = streamNode->getPlayMode() == PositionAudioProcess::Stop;
    // Playback starts from where the head stands, not from the cue. At 44100 Hz a paused head 8000
    // samples from the cue starts playing; one 9000 samples away goes on to set a new cue.
    if (paused && std::abs(std::trunc(position - cuePosition)) < seconds(0.2))
    {
        streamNode->setPlayMode(PositionAudioProcess::Play);
        return;
    }
    PositionedComponent* track = mixLayout().lastTrackComponentStartingBefore(position);
    if (track == nullptr)
        return;
    // A paused cue trims the track in place, as a drag would, without an undo step.
    if (paused && position < track->getPositionedEvent()->getVisibleEnd() - seconds(0.2))
        track->applyDragPosition(position, false, true);
    // Read after the possible trim, so the cue takes the start that the trim left.
    cuePosition = track->getPositionedEvent()->getVisibleStart();
    streamNode->seek(cuePosition, true, true);
}

void MixSequencerComponent::returnToCue()
{
    pauseAt(cuePosition);
}

void MixSequencerComponent::jumpToTrack(int index)
{
    const auto blocks = trackBlocks();
    if (index < 0 || index >= static_cast<int>(blocks.size()))
        return;
    const double x = blocks[static_cast<std::size_t>(index)]->getPositionedEvent()->getVisibleStart();
    stopGlide();
    double start = 0.0;
    double end = 0.0;
    getVisibleRange(start, end);
    if (x < start || x > end)
    {
        // The zoom is kept: with 0 .. 1000 in view, a track starting at 1500 gives 1000 .. 2000.
        const double span = end - start;
        setVisibleRange(x - span / 2, x + span / 2);
    }
    streamNode->seek(x, true, true);
}

void MixSequencerComponent::skipToNextTrack()
{
    const auto blocks = trackBlocks();
    const int current = currentTrackIndex(blocks);
    // In a gap between tracks current is -1, and nothing happens, just as on the last track.
    if (current >= 0 && current + 1 < static_cast<int>(blocks.size()))
        jumpToTrack(current + 1);
}

void MixSequencerComponent::skipToPreviousTrack()
{
    const auto blocks = trackBlocks();
    const int current = currentTrackIndex(blocks);
    if (current < 0)
        return;
    const double intoTrack =
        streamNode->getPosition() - blocks[static_cast<std::size_t>(current)]->getPositionedEvent()->getVisibleStart();
    // Five seconds into track 2 this restarts track 2; one second in, it goes to track 1. On track
    // 0 the maximum keeps the index at 0, so the first track restarts in both cases.
    jumpToTrack(intoTrack > seconds(3.0) ? current : std::max(current - 1, 0));
}

int MixSequencerComponent::currentTrackIndex(const std::vector<PositionedComponent*>& blocks)
{
    const double position = streamNode->getPosition();
    // The search runs backwards so that the later block wins where two overlap: with blocks at 0
    // .. 100 and 80 .. 200, position 90 gives index 1.
    for (int index = static_cast<int>(blocks.size()) - 1; index >= 0; --index)
    {
        PositionedEvent* event = blocks[static_cast<std::size_t>(index)]->getPositionedEvent();
        if (event->getVisibleStart() <= position && position < event->getVisibleEnd())
            return index;
    }
    return -1;
}

std::int64_t MixSequencerComponent::insertTrackFromDescription(const juce::String& description, int clipIndex)
{
    ChannelLayoutComponent& layout = mixLayout();
    PositionedComponent* block = layout.createBlockFromDescription(description);
    if (block == nullptr)
    {
        showMessageBox(juce::translate("missing_or_corupt_audio_file_title"),
                       juce::translate("missing_or_corupt_audio_file_message"));
        return -1;
    }
    layout.moveComponentTo(block, layout.getClipStartOrLength(clipIndex));
    // An inserted block whose event is not an AudioClip also gives -1, but without a warning box,
    // and the block stays in the layout.
    auto* clip = dynamic_cast<AudioClip*>(block->getPositionedEvent());
    return clip != nullptr ? clip->getLibraryId() : -1;
}

void MixSequencerComponent::setMixDocument(std::unique_ptr<MixDocument> document)
{
    setDocument(std::move(document));
}

void MixSequencerComponent::setDocument(std::unique_ptr<MixDocument> document)
{
    SequencerComponent::setDocument(std::move(document));
}

MixDocument* MixSequencerComponent::getMixDocument()
{
    return mixLayout().getDocument();
}

ChannelLayoutComponent& MixSequencerComponent::mixLayout()
{
    // Needs the layout made in initialise. A layout of another type makes the reference cast throw
    // std::bad_cast.
    return dynamic_cast<ChannelLayoutComponent&>(*SequencerComponent::getChannelLayout());
}

std::vector<PositionedComponent*> MixSequencerComponent::trackBlocks()
{
    std::vector<PositionedComponent*> blocks;
    ChannelLayoutComponent& layout = mixLayout();
    layout.collectComponents(layout.getLane(1), blocks, IPositionedComponent::trackItem);
    return blocks;
}
