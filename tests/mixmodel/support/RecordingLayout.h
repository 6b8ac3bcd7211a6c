#pragma once

#include "audioengine/graph/AudioProcessContainer.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "tests/support/IdleSequencer.h"
#include "mixmodel/editor/IToolComponent.h"
#include "tests/mixmodel/support/RecordingTimelineItem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A tool block inside a track item that records the lanes it is told to show.
class RecordingToolItem : public RecordingItem<IToolComponent>
{
public:
    static constexpr int toolItem = 4;

    RecordingToolItem(PositionedEvent& shown, IPositionedComponent* track)
        : RecordingItem(shown, toolItem), trackItem(track)
    {
    }

    bool needsLayoutChangedAfterEdit(int) const override { return false; }
    IPositionedComponent* getTrackComponent() const override { return trackItem; }
    void showAutomation(AutomatedAudioProcess& lane) override { shownLanes.push_back(&lane); }

    std::vector<AutomatedAudioProcess*> shownLanes;

private:
    IPositionedComponent* trackItem;
};

// The mix editor's sequencer and layout over events that it owns, each shown by a recording item;
// registered as the mix sequencer while it lives. It records the layout calls it receives.
class RecordingLayout : public IdleSequencer, public IChannelLayoutComponent
{
public:
    RecordingLayout() { VantrelleHolder::getInstance()->setMixSequencerComponent(this); }
    ~RecordingLayout() override
    {
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
        clips.clearProcesses(false); // the entries own the clips
    }

    // Puts an event into the mix as a track item (or a tool block of parent's item) without recording.
    template <class Event>
    Event& place(std::unique_ptr<Event> event, PositionedEvent* parent = nullptr)
    {
        Event& placed = *event;
        adopt(std::unique_ptr<PositionedEvent>(event.release()), parent);
        return placed;
    }

    bool contains(const PositionedEvent* event) const
    {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.event.get() == event; });
    }
    std::size_t size() const { return entries.size(); }
    PositionedEvent& eventAt(std::size_t index) { return *entries[index].event; }
    // What the mix model asked of the event's item.
    std::vector<std::string>& itemCalls(PositionedEvent& event) { return *find(event)->itemCalls; }
    PositionedEvent* parentOf(PositionedEvent& event) { return find(event)->parent; }
    // Deletes an event with its item, as an edit outside the undo history would.
    void erase(PositionedEvent& event)
    {
        const auto entry = find(event);
        entry->item.reset(); // the item leaves its event before the entries shift over it
        entries.erase(entry);
        orderClips();
    }

    bool hasClip(AudioClip*) override { return false; }
    IChannelLayoutComponent* getChannelLayout() override { return this; }
    int getNumClips() override { return clips.getProcessCount(); }
    bool arePreviewMarkersShown() override { return false; }
    void setPreviewMarkersShown(bool) override {}
    void collectComponents(int, int, std::vector<IPositionedComponent*>&) override {}
    lite::signals::Connection connectTypeBroughtToFront(std::function<void(int)>) override { return {}; }

    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { return clips; }
    IPositionedComponent* findComponentForEvent(PositionedEvent& event) override
    {
        return contains(&event) ? event.getAttachedComponent() : nullptr;
    }
    bool addComponentForEvent(PositionedEvent* event, PositionedEvent* parent) override
    {
        calls.push_back("addComponentForEvent");
        if (!accepts(*event))
            return false;
        adopt(std::unique_ptr<PositionedEvent>(event), parent);
        return true;
    }
    bool removeComponent(IPositionedComponent* item, bool) override
    {
        calls.push_back("removeComponent");
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& e) { return e.event->getAttachedComponent() == item; });
        if (found == entries.end())
            return false;
        entries.erase(found);
        orderClips();
        return true;
    }
    bool removeComponentAt(int index, bool flag) override
    {
        return removeComponent(entries[static_cast<std::size_t>(index)].event->getAttachedComponent(), flag);
    }
    void sendLayoutChanged() override { calls.push_back("sendLayoutChanged"); }
    void refreshLayout() override { calls.push_back("refreshLayout"); }
    std::vector<IPositionedComponent*> getSelection() override { return selection; }
    double getCachedLength() override { return cachedLength; }
    int getClipIndex(AudioClip* clip) override
    {
        vexolin::audioengine::AudioProcess* process = nullptr;
        int index = 0;
        while (clips.getProcess(index, &process) && process != clip)
            ++index;
        return index;
    }
    void moveComponentTo(IPositionedComponent* item, double position) override
    {
        calls.push_back("moveComponentTo");
        item->getPositionedEvent()->setStart(position, false, false, true);
        orderClips();
    }

    // Which events the editor takes (a clip whose track left the library it refuses).
    std::function<bool(PositionedEvent&)> accepts = [](PositionedEvent&) { return true; };
    double cachedLength = 0.0;
    std::vector<IPositionedComponent*> selection;
    std::vector<std::string> calls;

private:
    struct Entry
    {
        std::unique_ptr<PositionedEvent> event;
        PositionedEvent* parent;
        std::unique_ptr<IPositionedComponent> item; // destroyed before its event
        std::vector<std::string>* itemCalls;
    };

    void adopt(std::unique_ptr<PositionedEvent> event, PositionedEvent* parent)
    {
        PositionedEvent& shown = *event;
        if (parent != nullptr)
        {
            auto tool = std::make_unique<RecordingToolItem>(shown, parent->getAttachedComponent());
            auto* calls = &tool->calls;
            entries.push_back({std::move(event), parent, std::move(tool), calls});
        }
        else
        {
            auto item = std::make_unique<RecordingTimelineItem>(shown);
            auto* calls = &item->calls;
            entries.push_back({std::move(event), parent, std::move(item), calls});
        }
        orderClips();
    }

    // The clip container holds the clips that are track items, by visible start.
    void orderClips()
    {
        std::vector<AudioClip*> ordered;
        for (const auto& entry : entries)
            if (auto* clip = dynamic_cast<AudioClip*>(entry.event.get()); clip != nullptr && entry.parent == nullptr)
                ordered.push_back(clip);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](AudioClip* a, AudioClip* b) { return a->getVisibleStart() < b->getVisibleStart(); });
        clips.clearProcesses(false);
        for (auto* clip : ordered)
            clips.addProcess(clip);
    }

    std::vector<Entry>::iterator find(PositionedEvent& event)
    {
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.event.get() == &event; });
    }

    vexolin::audioengine::AudioProcessContainer clips;
    std::vector<Entry> entries;
};
