/*
 * Queues cue preload requests, polling for room with a bounded number of retries.
 */
#include "mixeditor/sequencer/CuePreloadRing.h"

#include <boost/make_shared.hpp>

#include <thread>

CuePreloadRing::CuePreloadRing(Sleep sleep)
    : fifo("cuefifo", capacity, boost::make_shared<osal::Semaphore>(0)),
      sleep(sleep ? std::move(sleep) : Sleep([](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }))
{
}

bool CuePreloadRing::queue(AudioClip* clip, std::int32_t position, std::int32_t slot)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (PreloadCuePosition* record = fifo.tryReserve())
        {
            *record = {clip, slot, position};
            fifo.commit();
            return true;
        }
        // The pause follows the last failed attempt too, so a full ring holds the caller for 10 x
        // 20 ms = 200 ms before false comes back.
        sleep(retryInterval);
    }
    return false;
}
