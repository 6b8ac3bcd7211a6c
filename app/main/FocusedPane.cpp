/*
 * Turns the keyboard focus into a pane and translates that pane into the smaller sets that the
 * command rules and the clipboard use. The search climbs from the focused component through its
 * parents and compares each one with the known pane components, so the innermost pane wins. Both
 * translations merge panes and cannot be reversed.
 */
#include "app/main/FocusedPane.h"

#include <utility>

namespace
{
MainPane paneOf(const juce::Component* component, const MainPaneComponents& panes)
{
    // Should one component stand behind two panes, the earlier row decides. Rows with a null
    // component are skipped below.
    const std::pair<const juce::Component*, MainPane> candidates[] = {
        {panes.main, MainPane::main},
        {panes.mixPanel, MainPane::mixPanel},
        {panes.playerPanel, MainPane::playerPanel},
        {panes.playList, MainPane::playList},
        {panes.caseList, MainPane::caseList},
        {panes.computerMixLibrary, MainPane::computerMixLibrary},
        {panes.computerTrackLibrary, MainPane::computerTrackLibrary},
        {panes.computerCaseLibrary, MainPane::computerCaseLibrary},
        {panes.deviceMixLibrary, MainPane::deviceMixLibrary},
        {panes.deviceTrackLibrary, MainPane::deviceTrackLibrary},
        {panes.deviceCaseLibrary, MainPane::deviceCaseLibrary},
    };
    for (const auto& [candidate, pane] : candidates)
        if (candidate != nullptr && candidate == component)
            return pane;
    return MainPane::none;
}
} // namespace

MainPane findFocusedPane(const juce::Component* focused, const MainPaneComponents& panes)
{
    // For a text field inside the case list, the field itself matches nothing, then the list
    // matches and the climb ends before it reaches the main component, which would give
    // MainPane::main.
    for (auto* component = focused; component != nullptr; component = component->getParentComponent())
        if (const MainPane pane = paneOf(component, panes); pane != MainPane::none)
            return pane;
    return MainPane::none;
}

CommandStateSource::Pane toCommandPane(MainPane pane)
{
    using Pane = CommandStateSource::Pane;
    switch (pane)
    {
    case MainPane::none:
        return Pane::none;
    case MainPane::mixPanel:
        return Pane::mixPanel;
    case MainPane::playerPanel:
        return Pane::playerPanel;
    case MainPane::playList:
        return Pane::playList;
    case MainPane::caseList:
        return Pane::caseList;
    case MainPane::computerTrackLibrary:
        return Pane::computerTrackLibrary;
    case MainPane::computerMixLibrary:
        return Pane::computerMixLibrary;
    case MainPane::computerCaseLibrary:
        return Pane::computerCaseLibrary;
    // The main component and the three device panes become other, while a missing focus stays
    // none, so the rules can tell these two situations apart.
    default:
        return Pane::other;
    }
}

IVantrelleComponent::Pane toClipboardPane(MainPane pane)
{
    using Pane = IVantrelleComponent::Pane;
    switch (pane)
    {
    case MainPane::mixPanel:
        return Pane::mix;
    case MainPane::playList:
        return Pane::mixList;
    case MainPane::computerTrackLibrary:
        return Pane::computerTrackLibrary;
    case MainPane::caseList:
        return Pane::caseList;
    // The clipboard does not distinguish the device tables, so all three map to one value.
    case MainPane::deviceTrackLibrary:
    case MainPane::deviceMixLibrary:
    case MainPane::deviceCaseLibrary:
        return Pane::deviceLibraryTable;
    // Includes the player panel and the computer's mix and case libraries, which have no clipboard
    // pane of their own.
    default:
        return Pane::none;
    }
}

bool holdsFocus(const juce::Component* focused, const juce::Component* component)
{
    // isParentOf() looks through all levels of nesting but does not count the component itself,
    // hence the separate comparison.
    return component != nullptr && focused != nullptr &&
           (focused == component || component->isParentOf(focused));
}
