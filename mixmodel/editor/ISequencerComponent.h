#pragma once

#include <memory>

class AudioClip;
class IChannelLayoutComponent;
class MixDocument;
class PlayerViewController;
class PositionAudioProcess;

// A sequencer of the mix editor (the mix view's or the player's), as the audio output manager, the
// undo steps, the commands and the exchange reach it. Message thread, except where noted.
class ISequencerComponent
{
public:
    virtual ~ISequencerComponent() = default;

    // Whether the clip is one of the current layout's clips; false without a layout. Called on the
    // audio thread for every decoder reply: takes the sequencer's and the clip list's locks only.
    virtual bool hasClip(AudioClip* clip) = 0;
    // The layout of the mix being edited, or null.
    virtual IChannelLayoutComponent* getChannelLayout() = 0;
    // The position process that carries the play position and the play mode.
    virtual PositionAudioProcess* getStreamProcess() = 0;
    virtual bool isPlaying() = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual void adjustVolume(float delta) = 0;
    // While held, the view does not glide with the play position; a press on a block holds it.
    virtual void setHoldScroll(bool hold) = 0;
    // Brings the tool blocks of one kind (IPositionedComponent::Type) in front of the others.
    virtual void bringTypeToFront(int type) = 0;
    // The cue button pressed and released.
    virtual void cue() = 0;
    virtual void returnToCue() = 0;
    // Installs a prepared document; the sequencer owns it from then on.
    virtual void setDocument(std::unique_ptr<MixDocument> document) = 0;
};

// The mix view's sequencer.
class IMixSequencerComponent : public ISequencerComponent
{
public:
    // Installs the document, which the mix sequencer owns from then on.
    virtual void setMixDocument(std::unique_ptr<MixDocument> document) = 0;
    // The document being edited (its users take its lock), or null.
    virtual MixDocument* getMixDocument() = 0;
    // More than 3 s into a track, previous restarts it.
    virtual void skipToNextTrack() = 0;
    virtual void skipToPreviousTrack() = 0;
    virtual bool isAutoScroll() = 0;
    // Off also drops a pending scroll.
    virtual void setAutoScroll(bool on) = 0;
};

// The player's sequencer: one track at a time, from its current source.
class IPlayerSequencerComponent : public ISequencerComponent
{
public:
    // The current source of tracks, or null.
    virtual PlayerViewController* getPlayerViewController() = 0;
};
