#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class ProgressPoolInterface;

// A progress tab for one import pass, open for the object's lifetime, with the cancel request the
// pass polls. Without a progress panel (tests, early start-up) only the cancel request works.
class ImportProgress
{
public:
    // key: the language key of the tab's text.
    ImportProgress(ProgressPoolInterface* panel, const juce::String& key, const std::atomic<bool>& cancelRequested);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    void setProgress(double value);
    // Throws tl::ImportCancelException once the tab was cancelled.
    void throwIfCancelled() const;

private:
    ProgressPoolInterface* panel;
    int tabId = -1;
    juce::String key;
    const std::atomic<bool>& cancelRequested;
};
