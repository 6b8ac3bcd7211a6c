#pragma once

#include "analysis/beatkit/KickBandTrace.h"
#include "analysis/beatkit/OnsetMarks.h"

#include <memory>

// The kit's onset detector: it takes a track's audio block by block and, once the audio has ended
// and finish() ran, holds one onset mark per note or beat start: its sample position and a
// strength in (0, 1) relative to the track's strongest onset.
//
//     std::unique_ptr<COnsetTracking> onsets;
//     if (COnsetTracking::create(onsets, 44100, 2) == kitresult::ok) {
//         onsets->process(channels, n);   // for every block, in order
//         onsets->finish();
//         onsets->getOnsetMarks().getPosition(0);
//     }
class COnsetTracking
{
public:
    // Only the kit's configuration exists: one band over the whole spectrum. statisticsMs 0 means
    // 6000 ms. Returns sampleRateTooLow below 11025 Hz, noChannels for channels <= 0,
    // creationFailed when memory fails, else ok and the detector in out.
    static int create(std::unique_ptr<COnsetTracking>& out, int sampleRate, int channels, int statisticsMs = 0);

    virtual ~COnsetTracking() = default;
    // Mixes the channels to mono and analyses every complete frame. Blocks may be of any length.
    virtual int process(float** channels, int n) = 0;
    // Flushes the detector's delay, merges onsets closer than 50 ms and rescales the strengths.
    virtual int finish() = 0;

    COnsetMarks& getOnsetMarks() { return marks; }
    // The kick band's rise in every frame analysed so far; it takes no part in the onset marks.
    const KickBandTrace& getKickBand() const { return kickBand; }

protected:
    COnsetMarks marks;
    KickBandTrace kickBand;
};
