#pragma once

#include "foundation/dialogs/ProgressPoolInterface.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// A progress panel that records what it is asked, from any thread. Texts are taken from the
// provider when the update arrives; cancel callbacks are kept for pressCancel. With
// waitsForMessageThread, addProgressTab runs on the message thread and its caller waits for it.
class RecordingProgressPool : public ProgressPoolInterface
{
public:
    struct Update
    {
        int id;
        double value;
        juce::String text;
    };

    explicit RecordingProgressPool(bool waitsForMessageThread = false) : waits(waitsForMessageThread) {}

    int addProgressTab() override
    {
        if (waits && !juce::MessageManager::getInstance()->isThisTheMessageThread())
        {
            auto* id = juce::MessageManager::getInstance()->callFunctionOnMessageThread(
                [](void* self) -> void* {
                    return reinterpret_cast<void*>(std::intptr_t(static_cast<RecordingProgressPool*>(self)->addTab()));
                },
                this);
            return static_cast<int>(reinterpret_cast<std::intptr_t>(id));
        }
        return addTab();
    }

    void updateProgressTab(int id, double value, ProgressTextProvider provider) override
    {
        const auto text = provider ? provider() : juce::String();
        std::lock_guard guard(mutex);
        updates.push_back({id, value, text});
    }

    void setCancelCallback(int id, boost::function<void()> callback) override
    {
        std::lock_guard guard(mutex);
        cancelCallbacks[id] = std::move(callback);
    }

    // Presses the tab's cancel button: false when the tab has no cancel callback.
    bool pressCancel(int id)
    {
        boost::function<void()> callback;
        {
            std::lock_guard guard(mutex);
            if (const auto found = cancelCallbacks.find(id); found != cancelCallbacks.end())
                callback = found->second;
        }
        if (callback)
            callback();
        return bool(callback);
    }

    void removeProgressTab(int id) override
    {
        std::lock_guard guard(mutex);
        removed.push_back(id);
    }

    int addedCount() const
    {
        std::lock_guard guard(mutex);
        return lastId;
    }
    std::vector<int> removedTabs() const
    {
        std::lock_guard guard(mutex);
        return removed;
    }
    std::vector<Update> allUpdates() const
    {
        std::lock_guard guard(mutex);
        return updates;
    }
    // Tabs added and not removed.
    int openTabs() const
    {
        std::lock_guard guard(mutex);
        return lastId - static_cast<int>(removed.size());
    }

private:
    int addTab()
    {
        std::lock_guard guard(mutex);
        return ++lastId;
    }

    const bool waits;
    mutable std::mutex mutex;
    int lastId = 0;
    std::vector<Update> updates;
    std::vector<int> removed;
    std::map<int, boost::function<void()>> cancelCallbacks;
};
