#pragma once

#include <juce_core/juce_core.h>

class DiscIdManager;

// Registers the file-system roots with the manager's dictionary, one root per run, so that the pool
// can run other jobs between roots. Creating it gives every track without a disc id the root of the
// volume that holds it.
class DiscIdInitializerJob : public juce::ThreadPoolJob
{
public:
    // Message thread: takes the current repository's write lock for the rebase.
    explicit DiscIdInitializerJob(DiscIdManager& manager);

    // A root that left the mount table before its turn is skipped, one whose registration fails is
    // logged. Asks to run again after each root and finishes (to be deleted) on the run after the
    // last one.
    JobStatus runJob() override;

private:
    DiscIdManager& manager;
    juce::StringArray roots;
    int nextIndex = 0;
};
