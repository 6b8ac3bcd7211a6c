#pragma once

#include "audioengine/graph/AudioProcessContainer.h"
#include "mixeditor/sequencer/SequencerChannelLayout.h"
#include "tests/support/IdleChannelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

// The channel layout as the sequencer reaches it, without lanes: the test sets its content length
// and its drag state, and reads the documents and ranges it was given.
class StandInChannelLayout : public IdleChannelLayoutOf<SequencerChannelLayout>
{
public:
    juce::Component& getComponent() override { return view; }
    void setDocument(MixDocument* document) override { shown = document; }
    void computeLength() override { ++lengthComputations; }
    bool isEditInProgress() override { return dragging; }
    void onVisibleRangeChanged(double start, double end) override { ranges.emplace_back(start, end); }
    void bringTypeToFrontOnAllLanes(int type) override { frontTypes.push_back(type); }

    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { return clips; }
    void sendLayoutChanged() override { layoutChanged.emit(); }
    void refreshLayout() override {}
    double getCachedLength() override { return cachedLength; }

    double cachedLength = 0.0;
    bool dragging = false;
    MixDocument* shown = nullptr;
    int lengthComputations = 0;
    std::vector<std::pair<double, double>> ranges;
    std::vector<int> frontTypes;

private:
    juce::Component view{"ChannelLayout"};
    vexolin::audioengine::AudioProcessContainer clips;
};
