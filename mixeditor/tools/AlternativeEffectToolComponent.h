#pragma once

#include "mixeditor/tools/ToolComponent.h"

#include <vector>

// A filter or FX block: a list of alternative wrappers, one per effect kind the block can switch to,
// each with its own automation. Exactly one alternative is the block's event and sits in the clip's
// tool container; the block owns the others, which follow its position and length. Menu ids 1 to 100
// switch to alternative id - 1 as one undo step; 101 to 1000 choose a parameter of the current one.
class AlternativeEffectToolComponent : public ToolComponent
{
public:
    static constexpr int lastAlternativeItem = 100;
    static constexpr int lastParameterItem = 1000;

    AlternativeEffectToolComponent(const juce::String& name, ChannelLayoutComponent* layout, PositionedEvent* event,
                                   juce::Colour colour, int type);
    // Keeps the alternatives' session ids for a rebuild of the block, deletes those that are not the event.
    ~AlternativeEffectToolComponent() override;

    const std::vector<AutomatedAudioProcess*>& getAlternatives() const { return alternatives; }
    // Appends an alternative that the block then owns (the component builder completes the list).
    void appendAlternative(AutomatedAudioProcess* alternative) { alternatives.push_back(alternative); }
    // Replaces the whole list (the builder's reordering); the block owns every entry but the event.
    void setAlternatives(std::vector<AutomatedAudioProcess*> list) { alternatives = std::move(list); }
    void setCurrentIndex(int index) { currentIndex = index; }
    // The switch chosen in the menu: one undo transaction.
    void switchAlternativeUndoable(AutomatedAudioProcess* alternative);

    // ToolComponent.
    void switchToAlternative(AutomatedAudioProcess* alternative) override;
    AutomatedAudioProcess* getAlternative(int index) override;
    int getAlternativeIndex() override;
    void rebuildEnvelopes() override;

    // PositionedComponent.
    void handlePopupMenuResult(int id) override;
    void reattachToEvent(bool attach) override;
    void eventStateRestored() override;
    void attachedToTrack() override;

protected:
    // Every alternative takes the event's place, and the edit's undo step lists them all, so that an
    // undo restores them all and shows the alternative it brings back.
    StatePositionedEventUndoableAction* makeEditAction(int mode) override;
    // The wrapped process of an alternative, or null.
    static vexolin::audioengine::AudioProcess* wrappedProcessOf(AutomatedAudioProcess* alternative);
    // The blocks of this block's own kind that overlap it.
    std::vector<AlternativeEffectToolComponent*> getOverlappingBlocksOfKind();
    // One item per alternative (ids 1, 2, ...), ticked for the current one, disabled as `refused` says.
    template <class Refused>
    void addAlternativeItems(juce::PopupMenu& menu, Refused refused);

private:
    int currentIndex = 0;
    std::vector<AutomatedAudioProcess*> alternatives;
};

// The length and start of `source` for `destination`.
void copyEventExtent(PositionedEvent& destination, PositionedEvent& source);

template <class Refused>
void AlternativeEffectToolComponent::addAlternativeItems(juce::PopupMenu& menu, Refused refused)
{
    auto* current = getWrappedProcess();
    for (std::size_t i = 0; i < alternatives.size(); ++i)
    {
        auto* wrapped = wrappedProcessOf(alternatives[i]);
        if (wrapped == nullptr)
            continue;
        menu.addItem(static_cast<int>(i) + 1, juce::translate(wrapped->getName()), !refused(*alternatives[i]),
                     wrapped == current);
    }
}
