#pragma once

#include "mixeditor/tools/AlternativeEffectToolComponent.h"

// The filter block: alternatives Filter, Wah and Crush. Two filter blocks may overlap only while they
// play different alternatives; the menu greys the kind an overlapping filter block plays.
class FilterToolComponent : public AlternativeEffectToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xff00ffff;

    FilterToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);

    bool overlapsRange(double start, double end, PositionedComponent* other) override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
};
