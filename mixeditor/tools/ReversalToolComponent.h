#pragma once

#include "mixeditor/tools/PositionToolComponent.h"

// The reverse block. Dragged against a plain loop from the right it stops 5 samples after the
// loop's first iteration, which is the only part of a loop another kind collides with. It may be
// dragged beyond the end of its track.
class ReversalToolComponent : public PositionToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xffffa500;
    // Samples between the end of a loop's first iteration and an abutted reverse block.
    static constexpr double gapAfterLoop = 5.0;

    ReversalToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);

    // PositionedComponent.
    void abutTo(PositionedComponent* other, bool after) override;
    // Against another kind the other block decides.
    bool overlapsRange(double start, double end, PositionedComponent* other) override;
    bool overlapsComponent(PositionedComponent* other) override;
    void dragStarted() override;
};
