#pragma once

#include "mixeditor/tools/AlternativeEffectToolComponent.h"

// The FX block: alternatives Reverb, Echo, Roll, Trans and Delay. Two FX blocks may overlap only when
// exactly one of them plays the Trans. A delay can follow the beat ("tool_menu_sync_to_beat"); the menu
// then offers only the time parameter in use.
class FxToolComponent : public AlternativeEffectToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xff00ff00;
    static constexpr int transIndex = 3;
    static constexpr int syncToBeatItem = 1001;
    static constexpr int lastSyncItem = 9999;

    FxToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);

    // Toggles the delay's beat sync as one undo step, and shows the time parameter now in use.
    void toggleSyncToBeat();

    bool overlapsRange(double start, double end, PositionedComponent* other) override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
    void handlePopupMenuResult(int id) override;

private:
    void addParameterItems(juce::PopupMenu& menu);
};
