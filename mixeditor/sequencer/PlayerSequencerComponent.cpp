/*
 * Plays one track at a time on the player's stream node, with the message thread and the audio
 * thread joined by two rings. The message thread posts commands to commandFifo; drainCommands
 * takes them out on the audio thread and applies them, which is where currentClip changes. A
 * replaced clip comes back through returnFifo and is deleted by drainReturns on the message
 * thread. The end of a track takes the same way back and leads to onTrackFinished, which counts
 * the play and asks the controller for the next track.
 */
#include "mixeditor/sequencer/PlayerSequencerComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/sequencer/PlayerSequencerLayoutComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <stdexcept>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessBuffer;

namespace
{
constexpr char playerStreamPath[] = "Mixer/PlayerStream";
constexpr int ringCapacity = 16;
constexpr int returnsIntervalMilliseconds = 50;
// The resampler's highest rate (the fast search speeds).
constexpr double resamplerMaxRate = 256.0;
} // namespace

PlayerSequencerComponent::PlayerSequencerComponent(vexolin::audioengine::AudioManager* audioManager)
    : SequencerComponent(audioManager, 0.1),
      commandFifo("PSRTFifo", ringCapacity, boost::make_shared<osal::Semaphore>(0)),
      returnFifo("PSGCFifo", ringCapacity, boost::make_shared<osal::Semaphore>(0)),
      resampler(false, resamplerMaxRate),
      rendered(2, vexolin::audioengine::getEngineBlockSize())
{
    startTimer(returnsIntervalMilliseconds);
    commandConnection = audioManager->subBlockSignal.connect([this] { drainCommands(); });
}

PlayerSequencerComponent::~PlayerSequencerComponent()
{
    // The slot captures this, so it is disconnected before the rings and the clip state it uses
    // are destroyed.
    commandConnection.disconnect();
    stopTimer();
}

void PlayerSequencerComponent::bindToEngine()
{
    SequencerComponent::bindToEngine();
    streamNode = dynamic_cast<ExtPositionAudioProcess*>(audioManager->engine.findProcess(playerStreamPath));
    // Null means either that no node has this path or that the node there is of another type.
    if (streamNode == nullptr)
        throw std::logic_error("the engine has no player stream node");
    juce::PropertiesFile& stored = settings::getUserSettings();
    SequencerComponent::setAutoScroll(stored.getBoolValue(settings::keys::autoScroll, true));
    streamNode->setVinylMode(stored.getBoolValue(settings::keys::vinylAction, true));
}

void PlayerSequencerComponent::initialise(bool isPlayer)
{
    bindToEngine();
    setLayout(std::make_unique<PlayerSequencerLayoutComponent>(this));
    SequencerComponent::initialise(isPlayer);
}

void PlayerSequencerComponent::setDocument(std::unique_ptr<MixDocument> document)
{
    SequencerComponent::setDocument(std::move(document));
}

ChannelLayoutComponent& PlayerSequencerComponent::playerLayout()
{
    return dynamic_cast<ChannelLayoutComponent&>(*SequencerComponent::getChannelLayout());
}

// --- The message thread's side ---

void PlayerSequencerComponent::post(std::int32_t type, AudioClip* clip, double position)
{
    // The fields are filled between reserve and commit, because commit is what hands the record to
    // the audio thread.
    ACHMsg* record = commandFifo.reserve();
    record->type = type;
    record->pointer = clip;
    record->position = position;
    commandFifo.commit();
}

void PlayerSequencerComponent::setTrack(AudioClip* clip, bool play)
{
    // Both records or neither: a half-made change would leave a block without its clip playing, or
    // a clip nobody owns.
    if (!commandFifo.hasRoomFor(2))
    {
        logWarning("The player's command ring (PSRTFifo) is full: the track was not loaded");
        // The clip belongs to this method from the call on, so a refused one is deleted here, and
        // the caller must not use it afterwards.
        delete clip;
        return;
    }
    ChannelLayoutComponent& layout = playerLayout();
    AudioProcess* shown = nullptr;
    auto* shownClip = layout.getClipContainer().getProcess(0, &shown) ? dynamic_cast<AudioClip*>(shown) : nullptr;
    if (auto* block = shownClip != nullptr ? layout.findComponentForEvent(*shownClip) : nullptr)
    {
        // Out of the document without deleting the clip: the audio thread still plays it and gives
        // it back through "PSGCFifo".
        layout.removeComponent(block, false);
        delete block;
    }
    // A null clip adds no block, but is still posted below: it takes the current clip off the
    // audio thread and leaves the player silent.
    if (clip != nullptr && layout.addComponentForEvent(clip, nullptr))
        layout.moveComponentTo(layout.findComponentForEvent(*clip), 0.0);
    // The order matters: the clip is exchanged and the position set to 0 before the play mode
    // changes, so play starts with the new track.
    post(setClip, clip);
    post(play ? MessageType::play : MessageType::pause);
}

TrackComponent* PlayerSequencerComponent::trackBlockAtPlayPosition()
{
    return dynamic_cast<TrackComponent*>(playerLayout().trackComponentAt(streamNode->getPosition()));
}

void PlayerSequencerComponent::cue()
{
    TrackComponent* track = trackBlockAtPlayPosition();
    if (track == nullptr)
        return;
    CueComponent& cue = track->getCueComponent();
    cue.loadCue();
    const bool stored = cue.hasStoredCue();
    const double cuePosition = stored ? cue.getCueTimelinePosition() : 0.0;
    const double position = streamNode->getPosition();
    // While playing, this only jumps, to the stored cue or to 0 without one. No mode command is
    // posted, so playback goes on from there.
    if (streamNode->getPlayMode() != PositionAudioProcess::Stop)
    {
        post(seekTo, nullptr, cuePosition);
        return;
    }
    const double distance = stored ? std::abs(std::trunc(position - cuePosition)) : 0.0;
    // At 48000 Hz the limit is 9600 samples. The test of stored is needed because distance is 0
    // without a cue, which would otherwise count as being at it.
    if (stored && distance < 0.2 * vexolin::audioengine::getEngineSampleRate())
    {
        if (auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent())
            tracks->refresh();
        post(MessageType::play);
        return;
    }
    // Paused away from the cue, or with none stored: the play position becomes the cue, and
    // nothing is posted to the audio thread.
    cue.setCueAtTimeline(position);
    track->updateCue();
}

void PlayerSequencerComponent::returnToCue()
{
    TrackComponent* track = trackBlockAtPlayPosition();
    if (track == nullptr)
        return;
    CueComponent& cue = track->getCueComponent();
    cue.loadCue();
    const double position = cue.hasStoredCue() ? cue.getCueTimelinePosition() : 0.0;
    post(seekTo, nullptr, position);
    // Applying a pause ignores the position; the seek posted just before it does the move.
    post(pause, nullptr, position);
}

void PlayerSequencerComponent::setPlayerViewController(PlayerViewController* controller)
{
    // The outgoing controller is told while it is still the current one. Setting the same
    // controller again tells it nothing.
    if (playerViewController != nullptr && playerViewController != controller)
        playerViewController->controllerReplaced();
    playerViewController = controller;
}

void PlayerSequencerComponent::forgetPlayerViewController(PlayerViewController& controller)
{
    // The comparison keeps a controller that was already replaced from detaching its successor.
    if (playerViewController == &controller)
        playerViewController = nullptr;
}

void PlayerSequencerComponent::drainReturns()
{
    ACHMsg record{};
    while (returnFifo.pop(record, false))
    {
        // The end of a track is posted as a message, so onTrackFinished runs after this loop and
        // not in the middle of it. Any other record carries a clip that the audio thread has let
        // go of, which can therefore be deleted here.
        if (record.type == trackEnded)
            postMessage(new ChangeCurrentTrackMessage());
        else
            delete record.pointer;
    }
}

void PlayerSequencerComponent::handleMessage(const juce::Message& message)
{
    if (dynamic_cast<const ChangeCurrentTrackMessage*>(&message) != nullptr)
        onTrackFinished();
}

void PlayerSequencerComponent::onTrackFinished()
{
    if (playerViewController == nullptr)
        return;
    // Read before playNext, so that the play is counted for the track that ended.
    const juce::int64 trackId = playerViewController->getCurrentTrackId();
    if (MusicRepository* library = MusicRepository::getCurrent())
    {
        // One lock spans the read and the write, so no other holder of the write lock can change
        // the count between them.
        const MusicRepository::WriteLock lock(*library);
        if (const auto track = library->getTrack(lock, trackId, false))
        {
            // Only two fields are filled, and the column mask below names just these two. A track
            // played 4 times is written back with 5.
            tl::TrackMd played;
            played.times_played = track->times_played + 1;
            played.last_played = juce::Time::currentTimeMillis();
            library->updateTrack(lock, trackId, played,
                                 trackColumnBit(TrackColumn::times_played) | trackColumnBit(TrackColumn::last_played),
                                 false);
        }
    }
    // Outside the lock's scope, and reached even when there is no library or the track is not
    // found in it.
    playerViewController->playNext();
    if (auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent())
        tracks->refresh();
}

// --- The audio thread's side ---

void PlayerSequencerComponent::sendBack(std::int32_t type, AudioClip* clip)
{
    // While records are held, a new one joins them even if the ring has room again, so that
    // returns keep their order.
    if (ACHMsg* record = heldCount == 0 ? returnFifo.tryReserve() : nullptr)
    {
        record->type = type;
        record->pointer = clip;
        returnFifo.commit();
        return;
    }
    // There is no bounds check here, so callers make sure of a free place: drainCommands applies
    // commands only while nothing is held, and process asks canHoldReturns first.
    held[static_cast<std::size_t>(heldCount++)] = {type, clip, 0.0};
}

void PlayerSequencerComponent::drainCommands()
{
    int posted = 0;
    for (; posted < heldCount; ++posted)
    {
        ACHMsg* record = returnFifo.tryReserve();
        if (record == nullptr)
            break;
        *record = held[static_cast<std::size_t>(posted)];
        returnFifo.commit();
    }
    // Closes the gap left by the posted records: with 3 held and 2 posted, the third moves to the
    // front and heldCount becomes 1.
    std::move(held.begin() + posted, held.begin() + heldCount, held.begin());
    heldCount -= posted;
    // A held return means the message thread is behind: the commands wait in their ring until the
    // held records are posted, so a replaced clip's return always finds a free holding place.
    ACHMsg command{};
    // heldCount is tested before each pop, so a setClip whose return had to be held stops the
    // loop, and later commands wait for another call.
    while (heldCount == 0 && commandFifo.pop(command, false))
        apply(command);
}

void PlayerSequencerComponent::apply(const ACHMsg& command)
{
    switch (command.type)
    {
    case setClip:
        // The old clip is sent back before its pointer is overwritten; after that the audio thread
        // no longer refers to it.
        if (currentClip != nullptr)
            sendBack(setClip, currentClip);
        currentClip = command.pointer;
        // Lets the end of the new clip be reported once in its turn.
        endReported = false;
        streamNode->seek(0.0, true, true);
        break;
    case seekToStart:
        streamNode->seek(0.0, true, true);
        break;
    case pause:
        streamNode->setPlayMode(PositionAudioProcess::Stop);
        break;
    case play:
        streamNode->setPlayMode(PositionAudioProcess::Play);
        break;
    case seekTo:
        streamNode->seek(command.position, true, true);
        break;
    default:
        break;
    }
}

bool PlayerSequencerComponent::prepare(int blockSize, bool realtime)
{
    // Sized here for the coming blocks, so that process does not have to resize it on the audio
    // thread.
    rendered.setSize(2, blockSize);
    return SequencerComponent::prepare(blockSize, realtime);
}

void PlayerSequencerComponent::process(AudioProcessBuffer& in, AudioProcessBuffer& out,
                                       vexolin::audioengine::BlockContext* blockContext,
                                       vexolin::audioengine::EventBuffer* events)
{
    if (currentClip == nullptr)
    {
        out.silent = true;
        return;
    }
    rendered.copyStateFrom(in, 0.0);
    rendered.validLength = in.validLength;
    // Starts out marked silent, so a block that the clip leaves untouched is passed on as silence.
    rendered.silent = true;
    // The one resampler serves each clip in turn, so it is handed over before every block, as the
    // clip may have changed since the last one.
    currentClip->setStereoResampler(&resampler);
    currentClip->process(in, rendered, blockContext, events);
    out.copyFrom(rendered);
    // Reported once per clip, in the first block that starts past its end: with the end at 1000
    // and blocks of 256, that is the block at 1024. Without a free holding place endReported stays
    // false, and the next block tries again.
    if (!endReported && currentClip->getEnd() < in.position && canHoldReturns(1))
    {
        endReported = true;
        sendBack(trackEnded, nullptr);
    }
}
