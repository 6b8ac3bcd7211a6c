#pragma once

#include "foundation/holders/IPanelComponents.h"
#include "libraryviews/tracks/TrackPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SequencerComponent;

// The player panel above the libraries: the player sequencer, registered as the holder's player
// sequencer for the panel's lifetime, and the track views' player over it. Built before the audio
// output starts; message thread only.
class PlayerComponent : public juce::Component, public IPlayerComponent
{
public:
    // playerSequencer: made and bound to the player's stream node, not yet initialised; the panel
    // initialises it as the player's. trackPlayer (may be null): loads the track views' tracks into
    // playerSequencer; it goes before the sequencer does.
    explicit PlayerComponent(std::unique_ptr<SequencerComponent> playerSequencer,
                             std::unique_ptr<ITrackPlayer> trackPlayer = nullptr);
    ~PlayerComponent() override;

    // IPlayerComponent. Deleting reaches the player only while its sequencer has the keyboard focus;
    // whether there is something to delete is answered whatever has the focus.
    void deleteSelected() override;
    bool canDeleteSelected() override;

    SequencerComponent& getPlayerSequencer() { return *sequencer; }

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    std::unique_ptr<SequencerComponent> sequencer;
    std::unique_ptr<ITrackPlayer> trackPlayer;
};
