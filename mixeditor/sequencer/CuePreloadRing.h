#pragma once

#include "foundation/rings/Fifo.h"

#include <chrono>
#include <cstdint>
#include <functional>

class AudioClip;

// The "cuefifo" ring: cue preload requests from the message thread (the producer) to the audio
// thread (the consumer). At most 31 requests are pending; a request that finds the ring full is
// tried again every 20 ms, 10 times in all, and then dropped without a report. The ring does not
// own the clips it names: the consumer decides which of them still exist.
class CuePreloadRing
{
public:
    // One request: preload slot 0 (the clip start) or 1 (the clip end) of the clip's decoded-block
    // cache around a source position.
    struct PreloadCuePosition
    {
        AudioClip* clip;
        std::int32_t slot;
        std::int32_t position;
    };

    static constexpr int capacity = 32;
    static constexpr int attempts = 10;
    static constexpr std::chrono::milliseconds retryInterval{20};

    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // The pause between attempts defaults to sleeping the calling thread.
    explicit CuePreloadRing(Sleep sleep = {});

    // Producer: whether the request was queued.
    bool queue(AudioClip* clip, std::int32_t position, std::int32_t slot);
    // Consumer: takes the next request without waiting; false when none is pending.
    bool take(PreloadCuePosition& request) { return fifo.pop(request, false); }

private:
    Fifo<PreloadCuePosition> fifo;
    Sleep sleep;
};
