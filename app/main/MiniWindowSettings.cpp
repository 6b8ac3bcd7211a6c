/*
 * Carries the open states and heights of the mini windows between the window list and the user
 * settings. Both directions walk one key table by window index, with -1 as the height of a closed
 * window. Restoring uses the stored heights as a complete set or not at all: a single window whose
 * open state disagrees drops them all.
 */
#include "app/main/MiniWindowSettings.h"

#include "app/miniwindows/MiniWindowContainer.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

#include <vector>

namespace miniwindowsettings
{
namespace
{
using namespace settings::keys;

struct WindowKeys
{
    const char* open;
    const char* height;
};

// In the list's window order.
constexpr WindowKeys windowKeys[] = {
    {showMixesMiniWindow, mixesMiniWindowHeight},
    {showCasesMiniWindow, casesMiniWindowHeight},
    {showEditorMiniWindow, editorMiniWindowHeight},
    {showDeviceMiniWindow, deviceMiniWindowHeight},
};
constexpr int closedHeight = -1;

int windowCount(const MiniWindowContainer& list)
{
    return juce::jmin(list.getNumWindows(), static_cast<int>(std::size(windowKeys)));
}

std::vector<int> storedHeights(const MiniWindowContainer& list)
{
    std::vector<int> heights;
    // A height never stored reads as closed, so on a first run one initially open window is enough
    // to reject the set.
    for (int i = 0; i < windowCount(list); ++i)
        heights.push_back(settings::getUserSettings().getIntValue(windowKeys[i].height, closedHeight));
    return heights;
}

bool agreeWithOpenStates(const MiniWindowContainer& list, const std::vector<int>& heights)
{
    // For an open and a closed window {200, -1} agrees, while {200, 150} does not.
    for (int i = 0; i < static_cast<int>(heights.size()); ++i)
        if ((heights[i] != closedHeight) != list.getWindow(i)->isOpen())
            return false;
    return true;
}
} // namespace

void restoreLayout(MiniWindowContainer& list)
{
    const auto heights = storedHeights(list);
    const bool useStored = agreeWithOpenStates(list, heights);
    if (useStored)
        for (int i = 0; i < static_cast<int>(heights.size()); ++i)
            if (heights[i] != closedHeight)
                list.getWindow(i)->setSize(list.getWindow(i)->getWidth(), heights[i]);
    list.createHeaders();
    // The sizes must be set before this call, since with false it keeps them as proportions.
    list.layout(!useStored);
}

void store(const MiniWindowContainer& list)
{
    auto& userSettings = settings::getUserSettings();
    for (int i = 0; i < windowCount(list); ++i)
    {
        const MiniWindow& window = *list.getWindow(i);
        userSettings.setValue(windowKeys[i].open, window.isOpen());
        userSettings.setValue(windowKeys[i].height, window.isOpen() ? window.getHeight() : closedHeight);
    }
}
} // namespace miniwindowsettings
