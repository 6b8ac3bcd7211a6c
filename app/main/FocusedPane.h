#pragma once

#include "app/commands/CommandStateSource.h"
#include "foundation/holders/IVantrelleComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The panes of the main window that the commands tell apart by the keyboard focus.
enum class MainPane
{
    none,
    main, // the main component itself
    mixPanel,
    playerPanel,
    playList,
    caseList,
    computerTrackLibrary,
    computerMixLibrary,
    computerCaseLibrary,
    deviceTrackLibrary,
    deviceMixLibrary,
    deviceCaseLibrary,
};

// The components behind the panes; any may be null (a missing view, no device library).
struct MainPaneComponents
{
    const juce::Component* main = nullptr;
    const juce::Component* mixPanel = nullptr;
    const juce::Component* playerPanel = nullptr;
    const juce::Component* playList = nullptr;
    const juce::Component* caseList = nullptr;
    const juce::Component* computerTrackLibrary = nullptr;
    const juce::Component* computerMixLibrary = nullptr;
    const juce::Component* computerCaseLibrary = nullptr;
    const juce::Component* deviceTrackLibrary = nullptr;
    const juce::Component* deviceMixLibrary = nullptr;
    const juce::Component* deviceCaseLibrary = nullptr;
};

// Walks up from focused (null: nothing has the focus) to the first component that is a pane.
MainPane findFocusedPane(const juce::Component* focused, const MainPaneComponents& panes);

// The same pane as the command rules and as the clipboard see it.
CommandStateSource::Pane toCommandPane(MainPane pane);
IVantrelleComponent::Pane toClipboardPane(MainPane pane);

// Whether focused is the component or inside it.
bool holdsFocus(const juce::Component* focused, const juce::Component* component);
