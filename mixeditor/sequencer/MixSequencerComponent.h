#pragma once

#include "mixeditor/sequencer/SequencerComponent.h"

#include <cstdint>
#include <vector>

class ChannelLayoutComponent;
class PositionedComponent;

// The sequencer of the mix view, on the engine node "Mixer/MixStream": it shows the open mix in a
// mix channel layout, keeps the cue position and gives the view its transport (cue, return to cue,
// jumps and skips between tracks, a dropped track inserted at a clip), and stops playback at the
// end of the mix.
//
//     MixSequencerComponent sequencer(&audioManager);
//     sequencer.initialise(false); // binds to the stream node, makes the lanes, joins the engine
class MixSequencerComponent : public SequencerComponent, public IMixSequencerComponent
{
public:
    explicit MixSequencerComponent(vexolin::audioengine::AudioManager* audioManager);

    // After the base: past the total length, pause and park the play position at the total length.
    void positionChanged(double position) override;
    // After the base: a mix now shorter than the play position pauses and goes back to 0.
    void zoomToFit() override;
    void initialise(bool isPlayer) override;
    // Finds the stream node (std::logic_error without one) and reads "AutoScroll" and "VinylMode".
    void bindToEngine() override;

    // Playing: the current track's start becomes the cue and the play position goes there. Paused
    // near the cue (under 0.2 s): playback starts. Paused elsewhere: the current track's start is
    // trimmed to the play position (unless that is within 0.2 s of its end), then as playing.
    void cue() override;
    // Pauses at the cue position.
    void returnToCue() override;
    double getCuePosition() const { return cuePosition; }
    // Seeks to the start of the track block at the index (in start order), centring the view on it
    // when it is out of view; an index outside the blocks does nothing.
    void jumpToTrack(int index);
    // The time bar's title with the play-position label indented past the panel's own title.
    void setTitleIndented(const juce::String& text) { showTitle(text, 20.0); }
    void skipToNextTrack() override;
    // More than 3 s into a track restarts it, else goes to the track before.
    void skipToPreviousTrack() override;
    // Inserts the described track at the start of the clip at clipIndex (the end of the mix for
    // none); its library id, or -1 after a warning box when the track cannot be opened.
    std::int64_t insertTrackFromDescription(const juce::String& description, int clipIndex);

    // IMixSequencerComponent, and the ISequencerComponent it brings: the sequencer's own operations.
    void setMixDocument(std::unique_ptr<MixDocument> document) override;
    MixDocument* getMixDocument() override;
    bool isAutoScroll() override { return SequencerComponent::isAutoScroll(); }
    void setAutoScroll(bool on) override { SequencerComponent::setAutoScroll(on); }
    bool hasClip(AudioClip* clip) override { return SequencerComponent::hasClip(clip); }
    IChannelLayoutComponent* getChannelLayout() override { return SequencerComponent::getChannelLayout(); }
    PositionAudioProcess* getStreamProcess() override { return SequencerComponent::getStreamProcess(); }
    bool isPlaying() override { return SequencerComponent::isPlaying(); }
    void setPlaying(bool playing) override { SequencerComponent::setPlaying(playing); }
    void adjustVolume(float delta) override { SequencerComponent::adjustVolume(delta); }
    void setHoldScroll(bool hold) override { SequencerComponent::setHoldScroll(hold); }
    void bringTypeToFront(int type) override { SequencerComponent::bringTypeToFront(type); }
    void setDocument(std::unique_ptr<MixDocument> document) override;

private:
    ChannelLayoutComponent& mixLayout();
    std::vector<PositionedComponent*> trackBlocks();
    // The index of the last track block whose [start, end) holds the play position, or -1.
    int currentTrackIndex(const std::vector<PositionedComponent*>& blocks);
    // Pauses and seeks (a forced jump) to the position.
    void pauseAt(double position);

    double cuePosition = 0.0;
};
