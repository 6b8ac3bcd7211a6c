#pragma once

#include "plugins/codec_mpa/layers/IVoskSynth.h"
#include "plugins/codec_mpa/layers/MpegHeader.h"

#include <memory>

namespace vosk
{
// Subbands below this bound carry separate samples per channel; above it, joint stereo shares them.
int jointStereoBound(const MpegHeader& header, int subbands);

// Creates the filterbank on first use and clears it.
template <typename Synth> void resetSynth(std::unique_ptr<Synth>& synth)
{
    if (!synth)
        synth = std::make_unique<Synth>();
    synth->reset();
}

// Runs one slot of 32 subband samples per channel through the filterbank, interleaving the output.
void synthesizeSlot(IVoskSynth& synth, const float (&subbands)[2][32], int channels, float* out);
} // namespace vosk
