#pragma once

#include "analysis/store/PeakData.h"
#include "foundation/signals/Signal.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

// The process's peak data, one entry per track keyed by the track's 64-bit
// library id. Entries live until shutdown, so callers keep plain pointers to
// them. The views draw from it on the message thread; analyser threads ask it
// to reload a track whose peak file they rewrote.
class PeakDataCache : public juce::DeletedAtShutdown, private juce::AsyncUpdater
{
public:
    // The track's entry, loaded when it was not yet (its peak file may have
    // appeared since); created and loaded from the audio file's peak file on
    // first use. Never null.
    PeakData* getPeakData(std::int64_t key, const juce::String& audioFilePath);
    // Loads the track's entry again (an entry that already holds peaks keeps
    // them) and announces the change on the message thread; nothing for a track
    // that has no entry.
    void reloadPeakData(std::int64_t key);

    // Emitted on the message thread after a reload: the waveform views repaint on
    // it.
    lite::signals::Signal<void()>& changed() { return changeSignal; }

    ~PeakDataCache() override;

    JUCE_DECLARE_SINGLETON(PeakDataCache, false)

private:
    PeakDataCache() = default;
    void handleAsyncUpdate() override;

    std::recursive_mutex cacheLock;
    std::map<std::int64_t, std::shared_ptr<PeakData>> entries;
    lite::signals::Signal<void()> changeSignal;
};
