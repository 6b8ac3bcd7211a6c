#pragma once

#include "foundation/dialogs/ProgressInterface.h"
#include "foundation/signals/Signal.h"

// A job for a ProgressDialogHolderNative: its owner connects the work to run and its clean-up or error
// report to cancelled. Both are emitted on the dialog's worker thread with the dialog's progress view.
struct ProgressJobSignals
{
    lite::signals::Signal<void(ProgressInterface*)> run;
    lite::signals::Signal<void(ProgressInterface*)> cancelled;
};
