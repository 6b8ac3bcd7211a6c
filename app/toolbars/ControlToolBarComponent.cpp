/*
 * Connects a row of mini-window buttons, a view switch and a search field to the host. The host
 * owns the facts, namely which windows are open and which view is shown; after an action the
 * buttons are set from its answers, not from what was asked for. The host's main component has to
 * outlive the toolbar, as the search field is registered with it from constructor to destructor. A
 * language change goes through refreshTexts, which must tell typed text from the placeholder.
 */
#include "app/toolbars/ControlToolBarComponent.h"

#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace
{
// The position here is the mini window's index, used alike for windowButtons and in calls to the
// host, so the order cannot change in one place alone.
constexpr const char* windowTextKeys[ControlToolBarComponent::miniWindowCount] = {
    "info_window_mixes", "info_window_cases", "info_window_editor", "info_window_device"};
const juce::Colour searchTextColour(0xffababab);
constexpr int centredBothWays = 36;
constexpr int buttonY = 5, buttonWidth = 45, buttonHeight = 20, viewButtonGap = 11;
constexpr int searchWidth = 130, searchHeight = 21, searchY = 4, searchRightMargin = 166;

void prepareButton(VantTextButton& button)
{
    button.setStyle(centredBothWays);
    button.setMouseClickGrabsKeyboardFocus(false);
}
} // namespace

ControlToolBarComponent::ControlToolBarComponent(ControlToolBarHost& owner)
    : host(owner), placeholder(TRANS("search")), searchField(placeholder, searchTextColour)
{
    addAndMakeVisible(searchField);
    host.mainComponent().addComponentListener(&searchField);
    for (int i = 0; i < miniWindowCount; ++i)
    {
        auto& button = windowButtons[static_cast<std::size_t>(i)];
        prepareButton(button);
        button.setClickingTogglesState(true);
        button.setBounds(i * buttonWidth, buttonY, buttonWidth, buttonHeight);
        addClickHandler(&button, &ControlToolBarComponent::toggleMiniWindow);
        addAndMakeVisible(button);
    }
    refreshWindowButtonTexts();
    prepareButton(viewButton);
    updateViewButtonText();
    viewButton.setBounds(windowButtons.back().getRight() + viewButtonGap, buttonY, buttonWidth, buttonHeight);
    addClickHandler(&viewButton, &ControlToolBarComponent::switchView);
    addAndMakeVisible(viewButton);
}

ControlToolBarComponent::~ControlToolBarComponent()
{
    // Without this the main component would keep a pointer to the destroyed field.
    host.mainComponent().removeComponentListener(&searchField);
    // The placeholder is not a search and is not saved; an emptied field is, replacing the earlier
    // search.
    if (const auto text = searchField.getText(); text != TRANS("search"))
        settings::getUserSettings().setValue(settings::keys::search, text);
}

void ControlToolBarComponent::refreshWindowButtonTexts()
{
    for (std::size_t i = 0; i < windowButtons.size(); ++i)
        windowButtons[i].setButtonText(TRANS(windowTextKeys[i]));
}

void ControlToolBarComponent::setMiniWindowShown(int index, bool show)
{
    if (index < 0 || index >= miniWindowCount)
        return;
    host.openMiniWindow(index, show);
    followMiniWindow(index); // the window may have refused: the last open one stays open
}

void ControlToolBarComponent::followMiniWindow(int index)
{
    // Other indices are ignored. The state is set without notification, since a notified change
    // would count as a click and toggle the window again.
    if (index >= 0 && index < miniWindowCount)
        windowButtons[static_cast<std::size_t>(index)].setToggleState(host.isMiniWindowOpen(index),
                                                                      juce::dontSendNotification);
}

void ControlToolBarComponent::toggleMiniWindow(juce::Button* button)
{
    for (int i = 0; i < miniWindowCount; ++i)
        if (button == &windowButtons[static_cast<std::size_t>(i)])
            setMiniWindowShown(i, !host.isMiniWindowOpen(i));
}

void ControlToolBarComponent::switchView(juce::Button*)
{
    if (host.isMixViewShown())
        host.showPlayerView();
    else
        host.showMixView();
    updateViewButtonText();
}

void ControlToolBarComponent::updateViewButtonText()
{
    // The button names the view it leads to, not the one on show.
    viewButton.setButtonText(TRANS(host.isMixViewShown() ? "play" : "mix"));
}

void ControlToolBarComponent::clearSearch()
{
    searchField.setText({});
}

void ControlToolBarComponent::refreshTexts()
{
    const auto newPlaceholder = TRANS("search");
    // A typed search survives the language change. The comparison needs the old placeholder, so
    // that is overwritten afterwards.
    if (searchField.getText() == placeholder)
        searchField.setTextQuietly(newPlaceholder);
    placeholder = newPlaceholder;
    refreshWindowButtonTexts();
    updateViewButtonText();
}

void ControlToolBarComponent::resized()
{
    // Keeps the field clear of the buttons in a narrow window. With four mini windows the view
    // button spans 191 to 236, so x is at least 247: a width of 600 gives 434, and widths below
    // 413 give 247.
    const int x = std::max(getWidth() - searchRightMargin, viewButton.getRight() + viewButtonGap);
    searchField.setBounds(x, searchY, searchWidth, searchHeight);
}
