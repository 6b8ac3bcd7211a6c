#pragma once

#include "mixmodel/events/MarkerPositionedEvent.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/RecordingBlockLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Blocks of plain marker events on the lane of a recording layout, without a display.
class BlockFixture : public ::testing::Test
{
protected:
    BlockFixture() { layout.setBounds(0, 0, 1000, 200); }
    ~BlockFixture() override
    {
        blocks.clear(); // before their events and the layout
        juce::ModifierKeys::currentModifiers = {};
    }

    // A block of the kind over the event span [start, end), 200 x 100 at x on the lane.
    PositionedComponent& addBlock(int kind, double start, double end, int x = 0, const juce::String& name = "block")
    {
        auto& event = *events.emplace_back(std::make_unique<MarkerPositionedEvent>());
        event.setStart(start, false, false, false);
        event.setLength(end - start);
        auto& block = *blocks.emplace_back(
            std::make_unique<PositionedComponent>(name, &layout, &event, juce::Colour(0xff3060c0), kind, true));
        layout.lane.addAndMakeVisible(block);
        block.setBounds(x, 0, 200, 100);
        return block;
    }

    static juce::MouseEvent mouseAt(juce::Component& on, int x, int y, juce::ModifierKeys mods = {}, int dx = 0)
    {
        return mouseEventAt(on, x, y, mods, dx);
    }

    // A left-button press, an optional step in between, and the release, as JUCE delivers them.
    static void press(PositionedComponent& block, int x, int y)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
        block.mouseDown(mouseAt(block, x, y, juce::ModifierKeys::leftButtonModifier));
    }
    static void release(PositionedComponent& block, int x, int y)
    {
        juce::ModifierKeys::currentModifiers = {};
        block.mouseUp(mouseAt(block, x, y, juce::ModifierKeys::leftButtonModifier));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    RecordingBlockLayout layout;
    std::vector<std::unique_ptr<MarkerPositionedEvent>> events;
    std::vector<std::unique_ptr<PositionedComponent>> blocks;
};
