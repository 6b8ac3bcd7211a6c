#pragma once

#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/editor/IToolComponent.h"

#include <map>
#include <vector>

class AutomatedAudioProcess;
class ChannelLayoutComponent;
class Envelope;
class EnvelopeComponent;
class TrackComponent;

namespace vexolin::audioengine
{
class AudioProcess;
}

// A block on the tool lane of a track block showing one tool event of the clip, positioned in the
// clip's source time. An effect tool's event is a wrapper (AutomatedAudioProcess) with one envelope
// editor per automated parameter; at most one editor is visible, the one of the parameter chosen in
// the block menu, and only while the block is selected. The block draws its track's wave in its own
// colour (black while muted). It never deletes its event. Message thread only.
class ToolComponent : public PositionedComponent,
                      public IEnvelopeEditListener,
                      public IToolComponent
{
public:
    enum MenuItem
    {
        muteItem = 98,
        pushToBackItem = 99,
    };

    ToolComponent(const juce::String& name, ChannelLayoutComponent* layout, PositionedEvent* event,
                  juce::Colour colour, int type, bool withMenuButton);
    ~ToolComponent() override;

    // Sets the block title: the effect's name and, for effects of several parameters, the chosen one's.
    virtual void updateTitle();
    juce::String getTitleText() const;
    // Makes `alternative` the block's event; nothing for blocks without alternatives.
    virtual void switchToAlternative(AutomatedAudioProcess* alternative);
    // The wrapper of alternative `index`; the base has the event only (null for position tools).
    virtual AutomatedAudioProcess* getAlternative(int index);
    // Chooses the first parameter of the current alternative.
    virtual void resetParameterChoice();
    virtual int getAlternativeIndex();
    // One editor per envelope, in menu-id order (1, 2, ...), all hidden.
    virtual void rebuildEnvelopes();

    AutomatedAudioProcess* getAutomatedProcess() const;
    // Process 0 of the wrapper, or null.
    vexolin::audioengine::AudioProcess* getWrappedProcess() const;
    EnvelopeComponent* findEnvelopeComponent(Envelope* envelope);
    // The envelope of the chosen parameter of the current alternative, or null.
    Envelope* getCurrentEnvelope();
    // Hides every editor but the current envelope's, which gets `visible`.
    void showEnvelope(bool visible);
    // Chooses the envelope's parameter when it belongs to the wrapped process; else nothing.
    void selectEnvelope(Envelope* envelope);
    void selectParameterByMenuId(int id);
    // Menu ids 101 + i choose envelope i of the wrapped process.
    void selectParameterByIndex(int id);
    // Other blocks of the same lane whose events overlap this one's, topmost first.
    std::vector<ToolComponent*> getOverlappingToolBlocks();
    std::vector<PositionedComponent*> getOverlappingTransitionBlocks();
    // Shows the parameter whose envelope differs between the event and the undo step's snapshot.
    void restoreFromSnapshot(PositionedEvent& snapshot);
    ChannelLayoutComponent* getChannelLayout() const { return channelLayout; }
    // The enclosing track block, or null.
    TrackComponent* findTrackComponent() const;

    // IToolComponent.
    IPositionedComponent* getTrackComponent() const override;
    void showAutomation(AutomatedAudioProcess& lane) override;
    int getType() const override { return PositionedComponent::getType(); }
    PositionedEvent* getPositionedEvent() const override { return PositionedComponent::getPositionedEvent(); }
    void restoreEventFromStream(std::iostream& stream, unsigned flags) override;
    bool needsLayoutChangedAfterEdit(int editKind) const override;
    void applySnapshot(PositionedEvent& snapshot) override { restoreFromSnapshot(snapshot); }

    // IEnvelopeEditListener: the layout is busy while a point is edited.
    void envelopeEditStarted(EnvelopeComponent*, int index, double position) override;
    void envelopePointChanged(EnvelopeComponent*, int, double, double) override {}
    void envelopeEditEnded(EnvelopeComponent*, int index) override;

    // PositionedComponent.
    void paint(juce::Graphics& g) override;
    void resized() override;
    void updateBounds() override;
    void selectedStateChanged(bool isSelected) override;
    double eventToTimeline(double x) override;
    double timelineToEvent(double x) override;
    double getTimelineScale() override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
    void handlePopupMenuResult(int id) override;
    void eventStateRestored() override;
    void reattachToEvent(bool attach) override;
    void notifyChildrenOfUndo() override;

protected:
    // The editor children in creation order.
    std::vector<EnvelopeComponent*> getEnvelopeEditors() const;
    void removeEnvelopeEditors();
    // One hidden editor per envelope of the wrapper, menu ids counting on from `firstMenuId`; returns
    // the next free id.
    int addEnvelopeEditors(AutomatedAudioProcess& wrapper, int firstMenuId);
    // Binds the editors, in child order, to the envelopes of the wrappers in order, then shows the
    // chosen one.
    void rebindEnvelopeEditors(const std::vector<AutomatedAudioProcess*>& wrappers);
    // The chosen parameter index of the current alternative (created as 0).
    int& currentParameterChoice();
    // The separator, "tool_mute" (effects only) and "tool_push_to_back" that end every tool menu.
    void addCommonMenuItems(juce::PopupMenu& menu, bool isEffect);
    void pushToBack();
    // The translated envelope name, with the reverb's "Time" shown as "Size".
    static juce::String parameterTitle(Envelope& envelope, const juce::String& processName);

private:
    ChannelLayoutComponent* channelLayout;
    std::map<int, int> parameterChoice;
};

// The envelopes of the wrapper's process 0, or none.
std::vector<Envelope*> wrappedEnvelopes(AutomatedAudioProcess* wrapper);
