#pragma once

class AudioClip;
class IChannelLayoutComponent;

// The mix editor's sequencer, as the audio output manager and the undo steps reach it.
class ISequencerComponent
{
public:
    virtual ~ISequencerComponent() = default;

    // Whether the clip is one of the current layout's clips; false without a layout. Called on the
    // audio thread for every decoder reply: takes the sequencer's and the clip list's locks only.
    virtual bool hasClip(AudioClip* clip) = 0;
    // The layout of the mix being edited, or null.
    virtual IChannelLayoutComponent* getChannelLayout() = 0;
};
