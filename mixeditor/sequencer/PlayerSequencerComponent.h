#pragma once

#include "audioengine/resampling/StereoResampler.h"
#include "foundation/rings/Fifo.h"
#include "mixeditor/sequencer/SequencerComponent.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>

class AudioClip;
class ChannelLayoutComponent;
class TrackComponent;

// The sequencer of the player view, on the engine node "Mixer/PlayerStream": it shows one track at a
// time and renders exactly one clip. The message thread hands each clip, and the transport moves of
// the player's own actions, to the audio thread through "PSRTFifo"; replaced clips and the end of a
// track come back through "PSGCFifo", which a 50 ms timer drains: it deletes the clips and, at a
// track's end, counts the play in the library and asks the current source for the next track.
//
//     PlayerSequencerComponent player(&audioManager);   // before the audio manager starts
//     player.initialise(true);
//     player.setPlayerViewController(&library);
//     player.setTrack(clip, true);                      // the player owns clip from here on
// A clip handed over is deleted only on the message thread, after the audio thread gave it back.
// Clips still in the rings when the player is destroyed are not deleted.
class PlayerSequencerComponent : public SequencerComponent,
                                 public IPlayerSequencerComponent,
                                 public juce::Timer,
                                 public juce::MessageListener
{
public:
    // One record of either ring; a reserved record starts all zero.
    struct ACHMsg
    {
        std::int32_t type;
        AudioClip* pointer;
        double position;
    };

    enum MessageType : std::int32_t
    {
        setClip = 0,   // "PSRTFifo": make pointer the current clip; "PSGCFifo": a returned clip
        seekToStart = 1,
        pause = 2,
        play = 3,
        seekTo = 4,
        trackEnded = 5 // "PSGCFifo" only
    };

    class ChangeCurrentTrackMessage : public juce::Message
    {
    };

    explicit PlayerSequencerComponent(vexolin::audioengine::AudioManager* audioManager);
    ~PlayerSequencerComponent() override;

    void initialise(bool isPlayer) override;
    // Finds "Mixer/PlayerStream" (std::logic_error without it) and reads "AutoScroll" and "VinylAction".
    void bindToEngine() override;

    // Takes clip (may be null: the player empties) and shows it alone, then plays or pauses. When
    // "PSRTFifo" has no room for the two records, the player stays as it was and clip is deleted.
    void setTrack(AudioClip* clip, bool play);
    // Playing: jumps to the track's cue (0 without one). Paused within 0.2 s of the stored cue: plays.
    // Paused elsewhere: the play position becomes the track's cue. Nothing without a track there.
    void cue() override;
    // Seeks to the track's cue (0 without one) and pauses.
    void returnToCue() override;
    // A different earlier source is told controllerReplaced.
    void setPlayerViewController(PlayerViewController* controller);
    // The source is going away: when it is the current one the player has no source from now on
    // (the track plays on, its end counts and moves on nowhere); the source is not called back.
    void forgetPlayerViewController(PlayerViewController& controller);
    PlayerViewController* getPlayerViewController() override { return playerViewController; }

    // ISequencerComponent through the base.
    bool hasClip(AudioClip* clip) override { return SequencerComponent::hasClip(clip); }
    IChannelLayoutComponent* getChannelLayout() override { return SequencerComponent::getChannelLayout(); }
    PositionAudioProcess* getStreamProcess() override { return SequencerComponent::getStreamProcess(); }
    bool isPlaying() override { return SequencerComponent::isPlaying(); }
    void setPlaying(bool playing) override { SequencerComponent::setPlaying(playing); }
    void adjustVolume(float delta) override { SequencerComponent::adjustVolume(delta); }
    void setHoldScroll(bool hold) override { SequencerComponent::setHoldScroll(hold); }
    void bringTypeToFront(int type) override { SequencerComponent::bringTypeToFront(type); }
    void setDocument(std::unique_ptr<MixDocument> document) override;

    // Audio thread, before every engine block: posts what the return ring could not take before,
    // then applies the waiting commands.
    void drainCommands();
    bool prepare(int blockSize, bool realtime) override;
    // Audio thread: renders the current clip (silence without one) and reports its end once.
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext,
                 vexolin::audioengine::EventBuffer* events) override;

    // Message thread, every 50 ms: deletes returned clips and turns an end of track into a message.
    void drainReturns();
    void timerCallback() override { drainReturns(); }
    void handleMessage(const juce::Message& message) override;
    // Counts the play of the controller's current track in the library and plays the next one.
    void onTrackFinished();

protected:
    Fifo<ACHMsg> commandFifo;
    Fifo<ACHMsg> returnFifo;

private:
    ChannelLayoutComponent& playerLayout();
    // Message thread: a full ring throws std::exception out of here (nothing is posted then).
    void post(std::int32_t type, AudioClip* clip = nullptr, double position = 0.0);
    // The block of the track at the play position, or null.
    TrackComponent* trackBlockAtPlayPosition();
    // Audio thread.
    void apply(const ACHMsg& command);
    void sendBack(std::int32_t type, AudioClip* clip);
    bool canHoldReturns(int count) const { return heldCount + count <= static_cast<int>(held.size()); }

    PlayerViewController* playerViewController = nullptr;
    AudioClip* currentClip = nullptr; // audio thread
    bool endReported = false;         // audio thread
    // Returns that "PSGCFifo" had no room for, in order; a clip is only replaced while it is empty,
    // so each clip's return and end fit (audio thread).
    std::array<ACHMsg, 2> held{};
    int heldCount = 0;
    vexolin::audioengine::StereoResampler resampler;
    // The clip renders beside the block it reads, which the stream node hands over in place.
    vexolin::audioengine::AudioProcessBuffer rendered;
    lite::signals::ScopedConnection commandConnection;
};
