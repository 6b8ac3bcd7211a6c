#pragma once

#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/ISequencerComponent.h"

// A sequencer that never plays: the transport and document operations do nothing, for fakes that
// only answer which clips and which layout they hold. Interface is the sequencer kind it stands in
// for (ISequencerComponent or one of its subclasses).
template <typename Interface>
class IdleSequencerOf : public Interface
{
public:
    PositionAudioProcess* getStreamProcess() override { return nullptr; }
    bool isPlaying() override { return false; }
    void setPlaying(bool) override {}
    void adjustVolume(float) override {}
    void setHoldScroll(bool) override {}
    void bringTypeToFront(int) override {}
    void cue() override {}
    void returnToCue() override {}
    void setDocument(std::unique_ptr<MixDocument>) override {}
};

using IdleSequencer = IdleSequencerOf<ISequencerComponent>;

// The mix sequencer as the exchange and publishing reach it: it keeps the last document it was given
// and shows no layout.
class DocumentHoldingMixSequencer : public IdleSequencerOf<IMixSequencerComponent>
{
public:
    std::unique_ptr<MixDocument> document;

    void setMixDocument(std::unique_ptr<MixDocument> received) override { document = std::move(received); }
    MixDocument* getMixDocument() override { return document.get(); }
    bool hasClip(AudioClip*) override { return false; }
    IChannelLayoutComponent* getChannelLayout() override { return nullptr; }
    void skipToNextTrack() override {}
    void skipToPreviousTrack() override {}
    bool isAutoScroll() override { return false; }
    void setAutoScroll(bool) override {}
};
