/*
 * Looks up a clip's waveform peak for a timeline position by following the clip's speed map and
 * output mapping back to the file. Changes to the clip only set a flag, and the next getPeakAt
 * fetches a new cursor. getPeakAt does not load the data itself; ensureLoaded does that.
 */
#include "analysis/clippeaks/PeakReader.h"

#include "analysis/store/PeakDataCache.h"

#include <cmath>
#include <mutex>

PeakReader::PeakReader(AudioClip* placedClip)
    : clip(placedClip),
      peakData(PeakDataCache::getInstance()->getPeakData(clip->getLocalContext().getLibraryId(), clip->getFilePath())),
      sampleRateRatio(clip->getSampleRateRatio())
{
    clip->addChangeListener(this);
}

PeakReader::~PeakReader()
{
    // Unregisters so that the clip does not call back into a destroyed reader.
    if (clip != nullptr)
        clip->removeChangeListener(this);
}

void PeakReader::changeListenerCallback(juce::ChangeBroadcaster*)
{
    dirty = true;
}

bool PeakReader::isLoaded() const
{
    return peakData->isLoaded();
}

bool PeakReader::ensureLoaded()
{
    // Loads only when needed, and returns whether the data is available afterwards.
    return peakData->isLoaded() || peakData->load();
}

double PeakReader::getPeakAt(double timelinePosition, int timelineLength)
{
    if (clip == nullptr)
        return 0.0;
    // Held until the return, so the cursor and the speed map are read under one lock.
    const std::lock_guard guard(clip->getMapsLock());
    // Clears the flag before fetching the cursor: a change that arrives in between sets it again
    // and is picked up by the next call.
    if (dirty.exchange(false))
        cursor = clip->getSpeedMapCursor();
    const auto& speedMap = clip->getTimelineSpeedMap();
    const double start = AudioClip::timelineToSource(timelinePosition, speedMap, nullptr, cursor);
    // Source samples per timeline sample at this point. At a span of 2 and a rate ratio of 1, a
    // timelineLength of 512 averages over 1024 samples.
    const double span = AudioClip::timelineToSource(timelinePosition + 1, speedMap, nullptr, cursor) - start;
    const std::int32_t filePosition = clip->mapOutputToSource(static_cast<int>(start));
    // A negative result means there is no file position to read, which counts as silence.
    if (filePosition < 0)
        return 0.0;
    return peakData->getAveragePeak(std::trunc(filePosition * sampleRateRatio),
                                    static_cast<int>(timelineLength * sampleRateRatio * span));
}
