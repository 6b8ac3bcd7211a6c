#pragma once

#include "foundation/signals/Signal.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"

#include <cstdint>

namespace juce
{
class Component;
}
class MixDocument;

// The channel layout as its sequencer reaches it: the lanes of the shown document with their
// content length and their change signals. ChannelLayoutComponent implements it; tests stand in
// for it. Message thread.
class SequencerChannelLayout : public IChannelLayoutComponent
{
public:
    // The layout's view, which the sequencer layout shows above the time bar.
    virtual juce::Component& getComponent() = 0;
    // Shows the document's clips, or nothing for null; the document stays the sequencer's.
    virtual void setDocument(MixDocument* document) = 0;
    // Measures the content again; getCachedLength then answers the new length.
    virtual void computeLength() = 0;
    // Whether a block drag (or an envelope edit inside a block) is under way.
    virtual bool isEditInProgress() = 0;
    // The slot for the sequencer's visible-range signal.
    virtual void onVisibleRangeChanged(double start, double end) = 0;
    // Brings the tool blocks of one kind (IPositionedComponent::Type) in front on every lane.
    virtual void bringTypeToFrontOnAllLanes(int type) = 0;

    // The lanes changed their layout: the sequencer zooms to fit.
    lite::signals::Signal<void()> layoutChanged;
    // Blocks moved, were removed or changed their tools.
    lite::signals::Signal<void()> itemsChanged;
    // A track was added to (or taken out of) the document.
    lite::signals::Signal<void(std::int64_t trackId, bool added)> trackChanged;
};
