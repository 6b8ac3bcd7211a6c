#pragma once

#include "app/widgets/ButtonListenerHandler.h"
#include "app/widgets/VantTextButton.h"
#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/info/InfoWindow.h"
#include "libraryviews/info/MixInfoTableComponent.h"

#include <functional>

class MixLibraryComponent;

// The mix-list panel's info window: the table of the computer library's mixes over the publish and
// new-mix buttons. The publish button reads the pause text while a publication runs (setPublishing)
// and pauses it then; it is enabled only while the open mix passes the publication rules, checked
// after every edit of the open mix. Message thread.
class MixInfoWindow : public InfoWindow, private ButtonListenerHandler<MixInfoWindow>
{
public:
    static constexpr int separatorAboveBottom = 40;
    static constexpr juce::uint32 idleTextColour = 0xff808080;

    // What the buttons start; the program's publish flow, rule check and web client unless given.
    struct Publication
    {
        std::function<void()> publish;
        std::function<bool()> passesRules;
        std::function<void()> pause;
    };
    static Publication programPublication();

    // mixLibrary (the computer library's mix view) outlives the window. Follows the layout changes of
    // the mix editor when it exists.
    explicit MixInfoWindow(MixLibraryComponent& mixLibrary, Publication publication = programPublication());
    ~MixInfoWindow() override;

    MixInfoTableComponent& getTable() { return table; }
    VantTextButton& getPublishButton() { return publish; }
    VantTextButton& getNewButton() { return newMix; }

    void setPublishing(bool isPublishing);
    bool isPublishing() const { return publishing; }
    // Enables the publish button with its plain text colour when the open mix passes the rules, else
    // disables it with a faint text.
    void updatePublishButtonState();

    void languageChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend class ButtonListenerHandler<MixInfoWindow>;
    void publishButtonClicked(juce::Button*);
    void newButtonClicked(juce::Button*);
    juce::String publishText() const;

    MixInfoTableComponent table;
    VantTextButton publish{"LEFTBUTTON"};
    VantTextButton newMix{"RIGHTBUTTON"};
    bool publishing = false;
    Publication publication;
    lite::signals::ScopedConnection layoutChanges;
};
