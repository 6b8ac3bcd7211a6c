#pragma once

#include "foundation/signals/Signal.h"

#include <juce_core/juce_core.h>

// A job for a NewThreadCallBack: its owner connects the work to run and its clean-up or error report
// to cancelled. Both are emitted on the job's own thread with that thread.
struct ThreadJobSignals
{
    lite::signals::Signal<void(juce::Thread*)> run;
    lite::signals::Signal<void(juce::Thread*)> cancelled;
};
