#pragma once

#include <boost/function.hpp>

#include <juce_core/juce_core.h>

// Gives a progress tab its text; evaluated on the message thread whenever the tab's texts are
// refreshed.
using ProgressTextProvider = boost::function<juce::String()>;

// The provider of a text key: the key translated into the current language, or an empty text for
// an empty key.
ProgressTextProvider makeTextKeyProvider(const juce::String& key);

// The progress panel as background jobs see it: the frame's panel implements it and registers
// itself with VantrelleHolder (ScopedProgressHandler ties a tab to a job's scope).
// Every operation may be called from any thread and none waits for the message thread, so a job
// may report while the message thread waits for that job to end: addProgressTab answers the new id
// at once and the tab's creation, its cancel callback, updates and removal reach the panel as
// posted messages, in the order they were made.
class ProgressPoolInterface
{
public:
    virtual ~ProgressPoolInterface() = default;

    // Opens a tab and answers its id; ids start at 1 and are never reused.
    virtual int addProgressTab() = 0;
    // A new value (0 to 1; negative keeps the value) and text for the tab; an empty text keeps the
    // text. Ids without a tab are ignored.
    virtual void updateProgressTab(int id, double value, ProgressTextProvider provider) = 0;
    // The same with the text of a key (makeTextKeyProvider).
    void updateProgressTabTextKey(int id, double value, const juce::String& key)
    {
        updateProgressTab(id, value, makeTextKeyProvider(key));
    }
    // Gives the tab a cancel button that calls callback on the message thread.
    virtual void setCancelCallback(int id, boost::function<void()> callback) = 0;
    // Removes the tab, at the earliest 2 seconds after the request.
    virtual void removeProgressTab(int id) = 0;
};
