#pragma once

#include "musicdb/records/TrackMd.h"

#include <cstdint>
#include <list>
#include <memory>

namespace tl
{
// One cached track: the shared record and what of it still has to reach the file.
struct TrackMdTag
{
    enum Flags
    {
        dirty = 1,          // changedColumns not yet written back
        contentLoaded = 2,  // the record holds structured_ct
    };

    std::uint64_t changedColumns = 0;
    juce::int64 trackId = -1;
    std::shared_ptr<TrackMd> record;
    std::list<std::shared_ptr<TrackMdTag>>::iterator lruPosition;
    int flags = 0;

    bool isDirty() const { return (flags & dirty) != 0; }
    // After the changes reached the file for good.
    void markWritten()
    {
        changedColumns = 0;
        flags &= ~dirty;
    }
};
} // namespace tl
