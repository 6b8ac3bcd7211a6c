/*
 * Runs the activity model on its own thread, which sleeps until the next deadline or a
 * notification. Callers notify it and poll the atomic state, the one part of the model they may
 * read.
 */
#include "foundation/disk/HdStatus.h"

#include <utility>

namespace hd
{
Imp::Imp(DiskActivityModel::Clock clock) : juce::Thread("HdStatus"), model(std::move(clock))
{
    startThread();
}

Imp::~Imp()
{
    // run() uses the model, so the thread has to end before the members are destroyed.
    stopThread(3000);
}

void Imp::run()
{
    while (!threadShouldExit())
    {
        // A state change skips the wait, so the next pass computes the new state's own timeout. An
        // idle model gives -1, which waits until notified.
        if (!model.passDeadline() && wait(model.timeToDeadline()))
            model.kicked();
    }
}

void Imp::wakeAndWait()
{
    // Sent even when the disk is active, since this kick is what extends the active time.
    notify();
    while (model.getState() != DiskActivityModel::active)
    {
        // Repeated because a kick that still found the disk active does not carry over into a
        // wind-down that follows. A caller arriving as the wind-down begins waits about 3 s plus 5
        // s.
        notify();
        juce::Thread::sleep(20);
    }
}
} // namespace hd

void hdWakeAndWait()
{
    static hd::Imp model;
    model.wakeAndWait();
}
