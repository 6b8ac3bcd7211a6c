/*
 * Ties a progress tab to the object's lifetime, from the constructor that adds it to the
 * destructor that removes it, and turns a set cancel flag into an exception.
 */
#include "exchange/itunes/ImportProgress.h"

#include "foundation/dialogs/ProgressPoolInterface.h"
#include "musicdb/import/IImport.h"

ImportProgress::ImportProgress(ProgressPoolInterface* panel, const juce::String& key,
                               const std::atomic<bool>& cancelRequested)
    : panel(panel), key(key), cancelRequested(cancelRequested)
{
    if (panel != nullptr)
        tabId = panel->addProgressTab();
    setProgress(0.0);
}

ImportProgress::~ImportProgress()
{
    if (panel != nullptr)
        panel->removeProgressTab(tabId);
}

void ImportProgress::setProgress(double value)
{
    // The callback holds its own copy of key, so it does not depend on this object still existing.
    if (panel != nullptr)
        panel->updateProgressTab(tabId, value, [text = key] { return TRANS(text); });
}

void ImportProgress::throwIfCancelled() const
{
    if (cancelRequested.load())
        throw tl::ImportCancelException();
}
