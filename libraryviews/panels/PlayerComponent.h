#pragma once

#include "foundation/holders/IPanelComponents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SequencerComponent;

// The player panel above the libraries: the player sequencer, registered as the holder's player
// sequencer for the panel's lifetime. Built before the audio output starts; message thread only.
class PlayerComponent : public juce::Component, public IPlayerComponent
{
public:
    // playerSequencer: made and bound to the player's stream node, not yet initialised; the panel
    // initialises it as the player's.
    explicit PlayerComponent(std::unique_ptr<SequencerComponent> playerSequencer);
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
};
