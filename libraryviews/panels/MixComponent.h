#pragma once

#include "app/widgets/AggTextLabel.h"
#include "foundation/holders/IPanelComponents.h"
#include "libraryviews/panels/SequencerInfoWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ILibraryComponent;
class IMixLibraryComponent;
class MixSequencerComponent;

namespace vexolin::audioengine
{
class AudioManager;
}

// The mix panel above the libraries: the mix sequencer (registered as the holder's mix sequencer for
// the panel's lifetime), the sleeve column at its left and the name of the open mix over both, which
// follows the change messages of the computer mix library. Built before the audio output starts;
// message thread only.
class MixComponent : public juce::Component, public IMixComponent, public juce::ChangeListener
{
public:
    // computerLibrary: the computer library's frame, or null while the program has none (the name
    // then changes only through setMixName).
    MixComponent(ILibraryComponent* computerLibrary, vexolin::audioengine::AudioManager* audioManager);
    ~MixComponent() override;

    // The label, the sequencer's title and the layout.
    void setMixName(const juce::String& name);
    // A new mix: the sequencer shows the "new_mix" title and the sleeve empties; the label waits for
    // the mix library's change message.
    void showNewMixTitle();
    // The editor was emptied: no sleeve, no name, no title.
    void clearMix();
    // The sleeve operations of the mix flows, forwarded to the sleeve window.
    juce::int64 storeSleeveForMix(juce::int64 currentImageId);
    void loadSleeveOfMix(juce::int64 imageId);
    // Drops the one file on the sleeve window at (10, 10).
    void dropFileOnContent(const juce::File& file);

    // IMixComponent. Deleting reaches the mix only while the mix sequencer has the keyboard focus.
    void deleteSelected() override;
    bool canDeleteSelected() override;
    bool isSleeveShown() override { return sleeveShown; }
    void setSleeveShown(bool shown) override;
    void languageChanged() override;

    MixSequencerComponent& getMixSequencer() { return *sequencer; }
    const juce::Label& getMixNameLabel() const { return mixNameLabel; }
    SequencerInfoWindow& getSleeveWindow() { return sleeveWindow; }

    void resized() override;
    void paint(juce::Graphics& g) override;
    // Takes the open mix's name from the computer mix library's messages; ignores other broadcasters.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    int mixNameWidth();

    IMixLibraryComponent* const mixLibrary; // null without a computer library
    bool sleeveShown = true;
    std::unique_ptr<MixSequencerComponent> sequencer;
    SequencerInfoWindow sleeveWindow;
    VantAggTextLabel mixNameLabel;
};
