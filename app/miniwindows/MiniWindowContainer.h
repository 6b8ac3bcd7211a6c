#pragma once

#include "app/miniwindows/MiniWindow.h"
#include "app/miniwindows/MiniWindowHeader.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical stack of mini windows, each below its header bar, sharing the container's height
// through a stretchable layout (items 2i the header, 2i + 1 the window). The owner adds the
// windows, then makes the headers once and lays the stack out:
//     list.addWindow(new MiniWindow(std::move(mixes), TRANS("drag_bar_mix_list"), 80));
//     ...
//     list.createHeaders();
//     list.layout(true);
// Message thread only.
class MiniWindowContainer : public juce::Component
{
public:
    static constexpr int headerHeight = 10;

    // Colours the container holds for the contents of its windows.
    enum ColourIds
    {
        paleAccentColourId = 0x30000, // cornflower blue at a fifth of its saturation
        accentColourId = 0x30010,     // cornflower blue at half its saturation
        outlineColourId = 0x30011,    // black
    };

    MiniWindowContainer();
    // Deletes the windows in the order they were added: the mix and case list windows show views of
    // the library window below them, which must outlive them.
    ~MiniWindowContainer() override;

    // Takes ownership; a window already added is ignored.
    void addWindow(MiniWindow* window);
    // One header per window, draggable except the first.
    void createHeaders();
    // Rebuilds the layout items and lays the stack out: equal gives every open window the same
    // share; otherwise the windows keep the proportions of their current heights (equal shares
    // when they are all 0). Animating windows keep their height, closed ones and their headers
    // take no room.
    void layout(bool equal);

    int getNumWindows() const { return windows.size(); }
    MiniWindow* getWindow(int index) const { return windows[index]; }
    // Every content re-reads its texts.
    void languageChanged();

    // Called by a window right after it starts opening or closing.
    virtual void windowOpened(MiniWindow& window) {}
    virtual void windowClosed(MiniWindow& window) {}

    void resized() override;

private:
    void setItemLayouts(int index, const MiniWindow& window, double preferredShare);

    juce::StretchableLayoutManager items;
    juce::OwnedArray<MiniWindow> windows;
    juce::OwnedArray<MiniWindowHeader> headers; // after the windows: they go first
};

// The column of the main window with the mix list, case list, editor and device windows.
class MiniWindowList : public MiniWindowContainer
{
};
