#pragma once

#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/timeline/AnchoredTransitionBlock.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"

#include <memory>

class ChannelLayoutComponent;
class TransitionAudioProcess;
class TransitionEnvelopeComponent;

// One of the twin blocks of a crossfade, each inside the track block of one of the two clips it
// joins. The twins keep selection, highlighting, detaching and stacking in step; each carries a fade
// editor for its own track's deck, shown while the block is selected, and draws the track's wave
// under it in the block's red. The block menu sets the crossfade type and beat matching and pushes
// the twins behind the tools.
class TransitionComponent : public PositionedComponent,
                            public IEnvelopeEditListener,
                            public TransitionDeckBlock,
                            public AnchoredTransitionBlock
{
public:
    enum MenuItem
    {
        beatMatchItem = 1,
        fullMidItem = 2,
        fullThreeQuartersItem = 3,
        pushToBackItem = 99,
    };

    TransitionComponent(ChannelLayoutComponent* layout, TransitionAudioProcess& transition);
    ~TransitionComponent() override;

    TransitionAudioProcess& getTransition() const { return transition; }
    TransitionEnvelopeComponent& getEnvelopeEditor() const { return *envelopeEditor; }
    // The enclosing track block when its clip overlaps the transition, else null.
    PositionedComponent* getContainingTrackComponent() const;
    TransitionComponent* findTwinTransition() const;
    // The fade editor shows the fade of the enclosing track's deck.
    void updateFadeEnvelope();

    // TransitionDeckBlock.
    int getDeck() const override { return deck; }
    void setDeck(int newDeck) override;
    void updateDeck() override;
    void updateFadeEnvelopes() override;

    // AnchoredTransitionBlock.
    void storeAnchorPosition() override;
    void applyAnchorPosition() override;

    // IEnvelopeEditListener: the layout holds its automatic scrolling while the fade is edited.
    void envelopeEditStarted(EnvelopeComponent*, int index, double position) override;
    void envelopePointChanged(EnvelopeComponent*, int, double, double) override {}
    void envelopeEditEnded(EnvelopeComponent*, int index) override;

    // PositionedComponent.
    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void onLayoutSelectionChanged(const BlockLayout::Selection* selection) override;
    void setSelected(bool isSelected) override;
    void selectedStateChanged(bool isSelected) override;
    // On its track block's tool lane: from the transition's start relative to the track, at least 3 px wide.
    void updateBounds() override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
    void handlePopupMenuResult(int id) override;
    void dragStarted() override;
    void dragFinished() override;
    void detachFromLane() override;
    void bringToFront(bool ignored) override;
    void setBlockEffect(juce::ImageEffectFilter* filter) override;
    bool canBePlacedAt(double start, double end) override;
    // The engine leaves the twin's track alone too while the transition is re-read.
    void restoreEventFromStream(std::iostream& stream, unsigned flags) override;
    // Both twins go back onto the two track blocks that the restored transition overlaps.
    void eventStateRestored() override;
    // An undo step of a crossfade changes nothing that the layout announces.
    bool needsLayoutChangedAfterEdit(int) const override { return false; }

private:
    // After moves and resizes: the block goes to a track block that its transition overlaps.
    void attachToTracks();
    bool isOverlappedByTool() const;
    void layoutEditor();
    // Onto the first track block that the transition overlaps, other than the one of `other`.
    void attachBesides(TransitionComponent* other);

    TransitionAudioProcess& transition;
    ChannelLayoutComponent* channelLayout;
    std::unique_ptr<TransitionEnvelopeComponent> envelopeEditor;
    PositionedComponent* trackAtDragStart = nullptr;
    double anchorSourcePosition = 0.0;
    bool inMove = false;
    int deck = 0;
};

// A new transition 60 s long, prepared for the engine, and one block of it; the caller hands the
// transition (getTransition) to the document, which owns it.
std::unique_ptr<TransitionComponent> createTransition(ChannelLayoutComponent* layout);
std::unique_ptr<TransitionComponent> createTransitionComponent(ChannelLayoutComponent* layout,
                                                               TransitionAudioProcess* transition);
// The twin of a block when it is a transition block, else null.
TransitionComponent* findTransitionComponent(PositionedComponent* block);
