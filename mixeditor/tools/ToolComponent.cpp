/*
 * Shows one tool event inside its track block, converting its place from the clip's source time to
 * the timeline and then to pixels. When the event is a wrapper, the block holds one child editor
 * per envelope, and a parameter choice stored per alternative decides which editor showEnvelope
 * may reveal. Menu results, selection changes and undo all work through that choice and that
 * method. After an undo the existing editors are bound to the event's current envelopes instead of
 * being created again. An event without a wrapper has no editors, and its title is just the
 * block's name.
 */
#include "mixeditor/tools/ToolComponent.h"

#include "app/widgets/AggTextLabel.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"

#include <algorithm>

namespace
{
const juce::Identifier menuIdProperty("MenuID");
// Ids for selectParameterByIndex start here, above 98 and 99, which mute and push to back use.
constexpr int firstParameterItem = 101;
constexpr double envelopeDragScale = 0.5;

bool eventsOverlap(PositionedComponent& a, PositionedComponent& b)
{
    return a.getPositionedEvent() != nullptr && b.getPositionedEvent() != nullptr
           && a.getPositionedEvent()->overlaps(*b.getPositionedEvent());
}
} // namespace

std::vector<Envelope*> wrappedEnvelopes(AutomatedAudioProcess* wrapper)
{
    // Envelopes are asked for process 0 alone. The list is copied into a vector because the
    // parameter choice is an index into it.
    vexolin::audioengine::AudioProcess* wrapped = nullptr;
    if (wrapper == nullptr || !wrapper->getProcess(0, &wrapped))
        return {};
    const std::list<Envelope*> envelopes = wrapper->getEnvelopes(wrapped);
    return {envelopes.begin(), envelopes.end()};
}

ToolComponent::ToolComponent(const juce::String& name, ChannelLayoutComponent* layout, PositionedEvent* event,
                             juce::Colour colour, int type, bool withMenuButton)
    : PositionedComponent(name, layout, event, colour, type, withMenuButton), channelLayout(layout)
{
    // A virtual call in a constructor does not reach a derived class, so the base version is named
    // outright; a derived override does not run here.
    if (getAutomatedProcess() != nullptr)
        ToolComponent::rebuildEnvelopes();
}

ToolComponent::~ToolComponent()
{
    removeEnvelopeEditors();
}

AutomatedAudioProcess* ToolComponent::getAutomatedProcess() const
{
    return dynamic_cast<AutomatedAudioProcess*>(PositionedComponent::getPositionedEvent());
}

vexolin::audioengine::AudioProcess* ToolComponent::getWrappedProcess() const
{
    vexolin::audioengine::AudioProcess* wrapped = nullptr;
    AutomatedAudioProcess* wrapper = getAutomatedProcess();
    return wrapper != nullptr && wrapper->getProcess(0, &wrapped) ? wrapped : nullptr;
}

// --- Alternatives (the base has none) ---

void ToolComponent::switchToAlternative(AutomatedAudioProcess*) {}

AutomatedAudioProcess* ToolComponent::getAlternative(int)
{
    return getAutomatedProcess();
}

int ToolComponent::getAlternativeIndex()
{
    return 0;
}

void ToolComponent::showAutomation(AutomatedAudioProcess& lane)
{
    switchToAlternative(&lane);
}

// --- Envelope editors ---

std::vector<EnvelopeComponent*> ToolComponent::getEnvelopeEditors() const
{
    // The result is a separate list, so removeEnvelopeEditors can delete the children while going
    // through it.
    std::vector<EnvelopeComponent*> editors;
    for (auto* child : getChildren())
        if (auto* editor = dynamic_cast<EnvelopeComponent*>(child))
            editors.push_back(editor);
    return editors;
}

void ToolComponent::removeEnvelopeEditors()
{
    for (EnvelopeComponent* editor : getEnvelopeEditors())
    {
        // The editor listens to this block and must be taken off before it is deleted, or the
        // block would later call a dead object.
        removeComponentListener(editor);
        delete editor; // a child leaves its parent when deleted
    }
}

int ToolComponent::addEnvelopeEditors(AutomatedAudioProcess& wrapper, int firstMenuId)
{
    int menuId = firstMenuId;
    Envelope* envelope = nullptr;
    for (int i = 0; wrapper.getEnvelope(i, &envelope); ++i)
    {
        // JUCE does not delete child components, so removeEnvelopeEditors has to delete this one.
        // addChildComponent leaves it hidden until showEnvelope picks it.
        auto* editor = new EnvelopeComponent(*this, envelope, getBlockColour(), true, envelopeDragScale);
        addChildComponent(editor);
        addComponentListener(editor);
        editor->getProperties().set(menuIdProperty, menuId++);
    }
    return menuId;
}

void ToolComponent::rebuildEnvelopes()
{
    // The old editors go first, even when the event has no wrapper. Ids start at 1 because JUCE
    // uses 0 for a dismissed menu, and they have to stay below 98, where the fixed items begin.
    removeEnvelopeEditors();
    if (AutomatedAudioProcess* wrapper = getAutomatedProcess())
        addEnvelopeEditors(*wrapper, 1);
}

void ToolComponent::rebindEnvelopeEditors(const std::vector<AutomatedAudioProcess*>& wrappers)
{
    const std::vector<EnvelopeComponent*> editors = getEnvelopeEditors();
    // One counter runs on across the wrappers: with 2 envelopes in the first and 3 in the second,
    // editors 0 and 1 take the first wrapper's and editors 2 to 4 the second's. The wrappers must
    // therefore come in the order in which their editors were created. A null wrapper uses up no
    // editor.
    std::size_t next = 0;
    for (AutomatedAudioProcess* wrapper : wrappers)
    {
        Envelope* envelope = nullptr;
        for (int i = 0; wrapper != nullptr && next < editors.size() && wrapper->getEnvelope(i, &envelope); ++i)
        {
            EnvelopeComponent* editor = editors[next++];
            editor->setEnvelope(envelope);
            editor->rebuildNodes();
            editor->resized();
            editor->repaint();
        }
    }
    showEnvelope(true);
}

EnvelopeComponent* ToolComponent::findEnvelopeComponent(Envelope* envelope)
{
    for (EnvelopeComponent* editor : getEnvelopeEditors())
        if (editor->getEnvelope() == envelope)
            return editor;
    return nullptr;
}

int& ToolComponent::currentParameterChoice()
{
    // The key is the alternative's index, so each alternative keeps its own choice while another
    // one is shown.
    return parameterChoice[getAlternativeIndex()]; // created as 0
}

Envelope* ToolComponent::getCurrentEnvelope()
{
    if (getAutomatedProcess() == nullptr)
        return nullptr;
    const std::vector<Envelope*> envelopes = wrappedEnvelopes(getAutomatedProcess());
    // The choice is checked against the current list: with 2 envelopes, 0 and 1 give an envelope,
    // while 2 gives null, and showEnvelope then hides every editor.
    const int choice = currentParameterChoice();
    return choice >= 0 && choice < static_cast<int>(envelopes.size()) ? envelopes[static_cast<std::size_t>(choice)]
                                                                        : nullptr;
}

void ToolComponent::showEnvelope(bool visible)
{
    Envelope* current = getCurrentEnvelope();
    for (EnvelopeComponent* editor : getEnvelopeEditors())
        editor->setVisible(current != nullptr && editor->getEnvelope() == current && visible);
}

void ToolComponent::selectEnvelope(Envelope* envelope)
{
    // An envelope that is not in process 0's list changes nothing. Otherwise its place in the list
    // becomes the choice, so the third envelope stores 2.
    const std::vector<Envelope*> envelopes = wrappedEnvelopes(getAutomatedProcess());
    const auto found = std::find(envelopes.begin(), envelopes.end(), envelope);
    if (envelope == nullptr || found == envelopes.end())
        return;
    showEnvelope(false);
    currentParameterChoice() = static_cast<int>(found - envelopes.begin());
    showEnvelope(true);
}

void ToolComponent::resetParameterChoice()
{
    showEnvelope(false);
    currentParameterChoice() = 0;
    showEnvelope(true);
}

void ToolComponent::selectParameterByMenuId(int id)
{
    // An id that no editor carries, such as 0 from a dismissed menu, leaves the choice as it was.
    for (EnvelopeComponent* editor : getEnvelopeEditors())
        if (static_cast<int>(editor->getProperties()[menuIdProperty]) == id)
            selectEnvelope(editor->getEnvelope());
    updateTitle();
}

void ToolComponent::selectParameterByIndex(int id)
{
    const std::vector<Envelope*> envelopes = wrappedEnvelopes(getAutomatedProcess());
    // Id 101 gives index 0 and 103 gives 2, while 100 gives -1 and is refused.
    const int index = id - firstParameterItem;
    if (index >= 0 && index < static_cast<int>(envelopes.size()))
        selectEnvelope(envelopes[static_cast<std::size_t>(index)]);
    updateTitle();
}

juce::String ToolComponent::parameterTitle(Envelope& envelope, const juce::String& processName)
{
    juce::String name;
    envelope.getName(name);
    // The raw names are compared, before translation, so the test does not depend on the user's
    // language.
    if (processName == "Reverb" && name == "Time")
        return juce::translate("Size");
    return juce::translate(name);
}

void ToolComponent::updateTitle()
{
    // The block's own name stands unless a wrapped process supplies one. The parameter is added
    // only from two envelopes on, because with one there is nothing to tell apart.
    juce::String title = juce::translate(getName());
    if (vexolin::audioengine::AudioProcess* wrapped = getWrappedProcess())
    {
        const juce::String processName(wrapped->getName());
        title = juce::translate(processName);
        Envelope* current = getCurrentEnvelope();
        if (current != nullptr && wrappedEnvelopes(getAutomatedProcess()).size() >= 2)
            title << " - " << parameterTitle(*current, processName);
    }
    getTitleLabel()->setText(title, juce::dontSendNotification);
}

juce::String ToolComponent::getTitleText() const
{
    return getTitleLabel()->getText();
}

// --- Neighbours ---

std::vector<ToolComponent*> ToolComponent::getOverlappingToolBlocks()
{
    std::vector<ToolComponent*> found;
    const std::vector<PositionedComponent*> blocks = laneBlocks(getParentComponent());
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if (auto* tool = dynamic_cast<ToolComponent*>(*block); tool != nullptr && tool != this && eventsOverlap(*this, *tool))
            found.push_back(tool);
    return found;
}

std::vector<PositionedComponent*> ToolComponent::getOverlappingTransitionBlocks()
{
    std::vector<PositionedComponent*> found;
    const std::vector<PositionedComponent*> blocks = laneBlocks(getParentComponent());
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if ((*block)->getType() == transitionItem && eventsOverlap(*this, **block))
            found.push_back(*block);
    return found;
}

TrackComponent* ToolComponent::findTrackComponent() const
{
    return findParentComponentOfClass<TrackComponent>();
}

IPositionedComponent* ToolComponent::getTrackComponent() const
{
    // The cast picks the path through PositionedComponent to the interface; a null track stays
    // null.
    return static_cast<PositionedComponent*>(findTrackComponent());
}

// --- Menu ---

void ToolComponent::addCommonMenuItems(juce::PopupMenu& menu, bool isEffect)
{
    if (menu.getNumItems() > 0)
        menu.addSeparator();
    if (isEffect)
    {
        // The tick follows the event's own bypass flag. A null event, or one that is not an audio
        // process, shows as unmuted.
        auto* event = getPositionedEvent();
        auto* process = dynamic_cast<vexolin::audioengine::AudioProcess*>(event);
        menu.addItem(muteItem, juce::translate("tool_mute"), true, process != nullptr && process->isBypassed());
    }
    // Pushing back is offered only while a tool or transition block of the same lane overlaps this
    // one.
    const bool overlapped = !getOverlappingToolBlocks().empty() || !getOverlappingTransitionBlocks().empty();
    menu.addItem(pushToBackItem, juce::translate("tool_push_to_back"), overlapped, false);
}

void ToolComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    // Each item reuses the id stored on its editor, which is how handlePopupMenuResult finds the
    // parameter again.
    for (EnvelopeComponent* editor : getEnvelopeEditors())
    {
        juce::String name;
        editor->getEnvelope()->getName(name);
        menu.addItem(static_cast<int>(editor->getProperties()[menuIdProperty]), juce::translate(name), true,
                     editor->isVisible());
    }
    addCommonMenuItems(menu, getWrappedProcess() != nullptr);
}

void ToolComponent::pushToBack()
{
    toBack();
}

void ToolComponent::handlePopupMenuResult(int id)
{
    if (id == pushToBackItem)
    {
        pushToBack();
    }
    else if (id == muteItem)
    {
        AutomatedAudioProcess* wrapper = getAutomatedProcess();
        if (wrapper == nullptr)
            return;
        // The new state is the opposite of the wrapper's and is written to the wrapper and to each
        // of its processes, which brings them into step even if they differed before.
        const bool mute = !wrapper->isBypassed();
        wrapper->setBypassed(mute);
        vexolin::audioengine::AudioProcess* wrapped = nullptr;
        for (int i = 0; wrapper->getProcess(i, &wrapped); ++i)
            wrapped->setBypassed(mute);
        repaint();
    }
    else
    {
        selectParameterByMenuId(id);
    }
}

// --- Placement and drawing ---

void ToolComponent::paint(juce::Graphics& g)
{
    if (TrackComponent* track = findTrackComponent())
    {
        const juce::Graphics::ScopedSaveState saved(g);
        // The offset is this block's corner in the track's coordinates. For a block at x 40 the
        // origin moves to -40, so the track's pixel 40 is drawn at the block's left edge and the
        // wave lines up with the track behind it. The saved state is restored before the base
        // paints, which needs the block's own origin and clip region.
        const auto offset = track->getLocalPoint(this, juce::Point<int>());
        g.setOrigin(-offset);
        g.reduceClipRegion(track->getLocalBounds());
        AutomatedAudioProcess* wrapper = getAutomatedProcess();
        // Not through setBlockColour: its repaint of the track would paint this block again, for ever.
        track->paintInColour(g, wrapper != nullptr && wrapper->isBypassed() ? juce::Colours::black : getBlockColour());
    }
    PositionedComponent::paint(g);
}

void ToolComponent::resized()
{
    PositionedComponent::resized();
    PositionedEvent* event = getPositionedEvent();
    for (EnvelopeComponent* editor : getEnvelopeEditors())
    {
        // The editor fills the space below the header; a block lower than the header gives it
        // height 0 rather than a negative one.
        editor->setBounds(0, headerHeight, getWidth(), std::max(0, getHeight() - headerHeight));
        // The wrapper reads its automation from the event's start (left offset included) over the
        // visible length, so this range keeps the drawn curve over what plays.
        if (event != nullptr)
            editor->setRange(0.0, event->getVisibleLength());
    }
}

void ToolComponent::updateBounds()
{
    TrackComponent* track = findTrackComponent();
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* event = getPositionedEvent();
    // A block not yet inside a track with a clip, or without a converter or event, keeps its old
    // bounds.
    if (track == nullptr || converter == nullptr || event == nullptr || track->getClip() == nullptr)
        return;
    PositionedComponent::updateBounds();
    AudioClip& clip = *track->getClip();
    const double start = clip.toTimelinePosition(event->getVisibleStart());
    const double end = clip.toTimelinePosition(event->getVisibleEnd());
    // The left edge is measured from the clip's visible start, because the block lies within its
    // track: a start of 1500 in a clip that starts at 1000 is placed at the pixels of 500. A width
    // of 0 to 2 pixels becomes 3, so that a very short tool can still be seen.
    setBounds(converter->lengthToPixels(start - clip.getVisibleStart()), 0,
              std::max(converter->lengthToPixels(end - start), 3), getHeight());
}

void ToolComponent::selectedStateChanged(bool isSelected)
{
    showEnvelope(isSelected);
}

double ToolComponent::eventToTimeline(double x)
{
    TrackComponent* track = findTrackComponent();
    // Without a clip the position passes through unchanged, here and in timelineToEvent, which
    // makes the scale 1.
    return track != nullptr && track->getClip() != nullptr ? track->getClip()->toTimelinePosition(x) : x;
}

double ToolComponent::timelineToEvent(double x)
{
    TrackComponent* track = findTrackComponent();
    return track != nullptr && track->getClip() != nullptr ? track->getClip()->toEventPosition(x) : x;
}

double ToolComponent::getTimelineScale()
{
    // The difference between two mapped points cancels the offset: if 0 maps to 100 and 1 to 102,
    // the scale is 2.
    return eventToTimeline(1.0) - eventToTimeline(0.0);
}

// --- Undo ---

void ToolComponent::restoreEventFromStream(std::iostream& stream, unsigned flags)
{
    PositionedComponent::restoreEventFromStream(stream, flags);
}

bool ToolComponent::needsLayoutChangedAfterEdit(int editKind) const
{
    return PositionedComponent::needsLayoutChangedAfterEdit(editKind);
}

void ToolComponent::restoreFromSnapshot(PositionedEvent& snapshot)
{
    // Live and stored envelopes are compared in pairs, up to the end of the shorter list, and the
    // first that differs is chosen, so the user sees a parameter that the undo step touched. If
    // none differs, the editors stay hidden.
    showEnvelope(false);
    const std::vector<Envelope*> live = wrappedEnvelopes(getAutomatedProcess());
    const std::vector<Envelope*> stored = wrappedEnvelopes(dynamic_cast<AutomatedAudioProcess*>(&snapshot));
    for (std::size_t i = 0; i < live.size() && i < stored.size(); ++i)
    {
        if (!live[i]->equals(*stored[i]))
        {
            selectEnvelope(live[i]);
            break;
        }
    }
    updateTitle();
}

void ToolComponent::eventStateRestored()
{
    // The restored event may hold other envelope objects than before, so the editors are pointed
    // at the current ones and their nodes are built again.
    rebindEnvelopeEditors({getAutomatedProcess()});
}

void ToolComponent::reattachToEvent(bool attach)
{
    PositionedComponent::reattachToEvent(attach);
    // Binding needs an event, so it happens only on attaching; on detaching the editors are left
    // alone.
    if (attach)
        eventStateRestored();
}

void ToolComponent::notifyChildrenOfUndo()
{
    updateTitle();
}

void ToolComponent::envelopeEditStarted(EnvelopeComponent*, int, double)
{
    // The flag set here is cleared only in envelopeEditEnded, so each start needs its matching
    // end.
    if (channelLayout != nullptr)
        channelLayout->setEditInProgress(true);
}

void ToolComponent::envelopeEditEnded(EnvelopeComponent*, int)
{
    if (channelLayout != nullptr)
        channelLayout->setEditInProgress(false);
}
