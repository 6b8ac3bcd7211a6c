#pragma once

#include "foundation/signals/Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PositionedComponent;

// The channel layout as its blocks reach it: the component that holds the lanes, with its drag
// engine and its selection. ChannelLayoutComponent implements it; tests stand in for it.
// Message thread only.
class BlockLayout : public juce::Component
{
public:
    using Selection = juce::SelectedItemSet<PositionedComponent*>;

    // False in the player view, where blocks take no edits.
    virtual bool isEditable() = 0;
    // Called with the selection whenever it changes.
    virtual lite::signals::Connection connectSelectionChanged(std::function<void(const Selection*)> callback) = 0;
    // The press, each step (dx: pixels from the press) and the release of a block drag.
    virtual void beginDrag(PositionedComponent* block, const juce::ModifierKeys& mods) = 0;
    virtual void dragStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods) = 0;
    virtual void endDrag(PositionedComponent* block) = 0;
    // Recomputes the layout after an edit and repaints.
    virtual void refreshLayout() = 0;
    // Tells the layout's listeners that the blocks of one kind came to the front.
    virtual void emitTypeBroughtToFront(int type) = 0;
};
