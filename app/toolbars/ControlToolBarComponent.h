#pragma once

#include "app/toolbars/ControlToolBarHost.h"
#include "app/toolbars/NativeSearchField.h"
#include "app/widgets/ButtonListenerHandler.h"
#include "app/widgets/VantTextButton.h"

#include <array>

// The tool bar right of the transport: four toggles that open and close the mini windows, the button
// that switches between the mix and the player view, and the search field of the computer track
// library at the right edge. Going, it stores a search the user typed under "Search". Message
// thread only.
class ControlToolBarComponent : public juce::Component, private ButtonListenerHandler<ControlToolBarComponent>
{
public:
    static constexpr int miniWindowCount = 4;

    explicit ControlToolBarComponent(ControlToolBarHost& host);
    ~ControlToolBarComponent() override;

    // Opens or closes the mini window and sets its toggle to the window's state.
    void setMiniWindowShown(int index, bool show);
    // Sets the toggle to the window's state; the host calls it whenever a mini window opens or closes.
    void followMiniWindow(int index);
    // "play" in the mix view (the button switches to the player), "mix" in the player view.
    void updateViewButtonText();
    juce::String getSearchText() const { return searchField.getText(); }
    void setSearchTextQuietly(const juce::String& text) { searchField.setTextQuietly(text); }
    // Empties the field and the library's search.
    void clearSearch();
    // The translated texts again; a field showing the old placeholder shows the new one.
    void refreshTexts();

    void resized() override;

private:
    friend class ButtonListenerHandler<ControlToolBarComponent>;

    void toggleMiniWindow(juce::Button* button);
    void switchView(juce::Button*);
    void refreshWindowButtonTexts();

    ControlToolBarHost& host;
    juce::String placeholder;
    NativeSearchField searchField;
    std::array<VantTextButton, miniWindowCount> windowButtons{VantTextButton("MIXES"), VantTextButton("CASES"),
                                                             VantTextButton("EDITOR"), VantTextButton("DEVICE")};
    VantTextButton viewButton{"MIX"};
};
