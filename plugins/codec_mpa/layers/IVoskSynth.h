#pragma once

namespace vosk
{
// Subband samples of up to eight slots, one row per subband and one lane per slot and channel: in a
// batch of n channels, subband k of slot s and channel c is rows[k][s * n + c].
struct SubbandLanes
{
    alignas(32) float rows[32][8];
};

// The polyphase synthesis filterbank: 32 subband samples in, 32 output samples out, per channel.
class IVoskSynth
{
public:
    virtual ~IVoskSynth() = default;
    // Clears both channels' state.
    virtual void reset() = 0;
    // Runs the first slots * channels lanes (at most 8) through the filterbank, slot after slot, and
    // writes each slot's 32 samples interleaved by channel: sample j of slot s and channel c goes to
    // out[(s * 32 + j) * channels + c]. Channels is 1 or 2; the other lanes are ignored.
    virtual void synthesize(const SubbandLanes& lanes, int slots, int channels, float* out) = 0;
};
} // namespace vosk
