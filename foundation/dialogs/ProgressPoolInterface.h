#pragma once

#include <boost/function.hpp>

#include <juce_core/juce_core.h>

// Gives a progress tab its text; evaluated on the message thread whenever the tab's texts are
// refreshed.
using ProgressTextProvider = boost::function<juce::String()>;

// The progress panel as background jobs see it: the frame's panel implements it and registers
// itself with VantrelleHolder.
class ProgressPoolInterface
{
public:
    virtual ~ProgressPoolInterface() = default;

    // Opens a tab and answers its id. Runs on the message thread: a caller on another thread waits
    // for it, so it must hold no lock that the message thread takes.
    virtual int addProgressTab() = 0;
    // Posts a new value (0 to 1; negative keeps the value) and text for the tab; any thread.
    virtual void updateProgressTab(int id, double value, ProgressTextProvider provider) = 0;
    // Posts the tab's removal; any thread.
    virtual void removeProgressTab(int id) = 0;
};
