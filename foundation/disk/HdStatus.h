#pragma once

#include "foundation/disk/DiskActivityModel.h"

namespace hd
{
// The thread "HdStatus" that runs the disk-activity model; a kick is the thread's notification.
class Imp : private juce::Thread
{
public:
    explicit Imp(DiskActivityModel::Clock clock = &juce::Time::currentTimeMillis);
    // Stops the thread, waiting at most 3000 ms.
    ~Imp() override;

    // Kicks the model and returns once it reports the disk active.
    void wakeAndWait();

    DiskActivityModel::State getState() const { return model.getState(); }

private:
    void run() override;

    DiskActivityModel model;
};
} // namespace hd

// Blocks the calling thread, which is about to touch the disk, until the disk is active: at once when
// it already is (keeping it active 5 s longer), about 5 s when it was idle. The first call starts the
// process-wide model.
void hdWakeAndWait();
