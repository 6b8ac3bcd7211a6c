#pragma once

#include "foundation/dialogs/ProgressPoolInterface.h"

#include <atomic>
#include <memory>

// A progress tab for as long as a job's scope lasts: opened by the constructor, removed by the
// destructor, so a job that ends by an exception still removes its tab. Any thread.
//     ScopedProgressHandler progress(*VantrelleHolder::getInstance().getProgressPoolComponent());
//     progress.updateWithTextKey(0.5, "analysing");
class ScopedProgressHandler
{
public:
    explicit ScopedProgressHandler(ProgressPoolInterface& pool);
    ~ScopedProgressHandler();
    ScopedProgressHandler(const ScopedProgressHandler&) = delete;
    ScopedProgressHandler& operator=(const ScopedProgressHandler&) = delete;

    void update(double value, ProgressTextProvider provider);
    void updateWithTextKey(double value, const juce::String& key);
    int getId() const { return id; }

protected:
    ProgressPoolInterface& pool;
    const int id;
};

// A tab with a cancel button: pressing it sets the flag that the job polls.
class ScopedProgressHandlerWithCancel : public ScopedProgressHandler
{
public:
    explicit ScopedProgressHandlerWithCancel(ProgressPoolInterface& pool);

    bool isCancelled() const { return *cancelled; }

private:
    // Shared with the tab's callback: the tab stays on screen a while after the job has gone.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};
