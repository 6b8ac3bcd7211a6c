/*
 * Sets up a sequencer with a real mix channel layout and turns what that layout signals into text.
 * A test makes the sequencer, gets its layout through layoutOf and attaches a recorder before the
 * edits it wants to observe. All signals go into one list, so their order relative to each other
 * can be checked too.
 */
#pragma once

#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/MixChannelLayoutComponent.h"
#include "tests/mixeditor/support/StreamSequencer.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// A sequencer on the mix stream over a real mix channel layout.
inline std::unique_ptr<StreamSequencer> makeMixLayoutSequencer(vexolin::audioengine::AudioManager& manager)
{
    // The layout is passed as a factory because it needs its owning sequencer, which does not
    // exist yet here.
    return std::make_unique<StreamSequencer>(manager, "Mixer/MixStream", false, [](SequencerComponent* owner) {
        return std::make_unique<MixChannelLayoutComponent>(owner);
    });
}

inline ChannelLayoutComponent& layoutOf(SequencerComponent& sequencer)
{
    // The sequencer must already have a layout; one of another kind makes the cast throw
    // std::bad_cast.
    return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout());
}

// Connected to all eight signals of a layout: each emission becomes one line with its arguments.
class LayoutSignalRecorder
{
public:
    // The callbacks capture this recorder's address, so it must not be moved while connected.
    explicit LayoutSignalRecorder(ChannelLayoutComponent& layout)
    {
        connections.emplace_back(layout.connectSelectionChanged([this](const BlockLayout::Selection* selection) {
            record("selectionChanged " + std::to_string(selection->getNumSelected()));
        }));
        connections.emplace_back(layout.connectLayoutChanged([this] { record("layoutChanged"); }));
        connections.emplace_back(layout.connectBlockMoved([this] { record("blockMoved"); }));
        connections.emplace_back(layout.connectItemsChanged([this] { record("itemsChanged"); }));
        connections.emplace_back(layout.connectPlayStatusChanged([this] { record("playStatusChanged"); }));
        connections.emplace_back(layout.connectStartEdgeResized(
            [this](const PositionedComponent& block) { record("startEdgeResized " + block.getName().toStdString()); }));
        connections.emplace_back(
            layout.connectTypeBroughtToFront([this](int type) { record("typeBroughtToFront " + std::to_string(type)); }));
        // A track with id 7 gives "trackChanged 7 added" or "trackChanged 7 removed".
        connections.emplace_back(layout.connectTrackChanged([this](std::int64_t id, bool added) {
            record("trackChanged " + std::to_string(id) + (added ? " added" : " removed"));
        }));
    }

    std::vector<std::string> lines;

private:
    void record(const std::string& line) { lines.push_back(line); }

    // Declared after the lines, so the connections are gone before the list they write to.
    std::deque<lite::signals::ScopedConnection> connections;
};
