#pragma once

#include "audioengine/graph/AudioProcessContainer.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/signals/Signal.h"
#include "mixeditor/timeline/BlockLayout.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "tests/support/IdleChannelLayout.h"
#include "tests/support/IdleSequencer.h"

#include <string>
#include <vector>

// The channel layout and its sequencer as the blocks and the undo steps reach them: records the drag
// calls, the scroll hold and the announcements it receives, finds blocks through the block registry,
// and selects blocks on request. Registered as the mix sequencer while it lives. Its lane, a child
// filling it, is where the tests put their blocks.
class RecordingBlockLayout : public BlockLayout, public IdleSequencer, public IdleChannelLayoutOf<IChannelLayoutComponent>
{
public:
    RecordingBlockLayout()
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(this);
        addAndMakeVisible(lane);
    }
    ~RecordingBlockLayout() override
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // Makes exactly these blocks the selection and tells the blocks.
    void select(const std::vector<PositionedComponent*>& blocks)
    {
        selection.deselectAll();
        for (auto* block : blocks)
            selection.addToSelection(block);
        selectionChanged.emit(&selection);
    }

    void resized() override { lane.setBounds(getLocalBounds()); }

    // BlockLayout.
    bool isEditable() override { return editable; }
    lite::signals::Connection connectSelectionChanged(std::function<void(const Selection*)> callback) override
    {
        return selectionChanged.connect(std::move(callback));
    }
    void beginDrag(PositionedComponent* block, const juce::ModifierKeys&) override { record("beginDrag", block); }
    void dragStep(PositionedComponent* block, int dx, const juce::ModifierKeys&) override
    {
        record("dragStep " + std::to_string(dx), block);
    }
    void endDrag(PositionedComponent* block) override { record("endDrag", block); }
    void refreshLayout() override { calls.push_back("refreshLayout"); }
    void emitTypeBroughtToFront(int type) override { calls.push_back("typeBroughtToFront " + std::to_string(type)); }

    // The sequencer.
    bool hasClip(AudioClip*) override { return false; }
    IChannelLayoutComponent* getChannelLayout() override { return this; }
    void setHoldScroll(bool hold) override { calls.push_back(hold ? "holdScroll" : "releaseScroll"); }

    // The layout as the undo steps reach it.
    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { return clips; }
    IPositionedComponent* findComponentForEvent(PositionedEvent& event) override
    {
        return PositionedComponentContainer::getInstance()->findComponentForEvent(&event);
    }
    void sendLayoutChanged() override { calls.push_back("sendLayoutChanged"); }
    double getCachedLength() override { return 0.0; }

    juce::Component lane;
    bool editable = true;
    std::vector<std::string> calls;

private:
    void record(const std::string& call, PositionedComponent* block)
    {
        calls.push_back(call + " " + block->getName().toStdString());
    }

    Selection selection;
    lite::signals::Signal<void(const Selection*)> selectionChanged;
    vexolin::audioengine::AudioProcessContainer clips;
};
