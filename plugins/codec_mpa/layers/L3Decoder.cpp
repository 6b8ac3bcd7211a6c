#include "plugins/codec_mpa/layers/L3Decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vosk
{
namespace
{
constexpr int largestFrame = 2000;
constexpr int largestMainData = 1500;
} // namespace

void L3Decoder::reset()
{
    clearState();
    if (!synth)
        synth = std::make_unique<VoskSynthDCT>();
    synth->reset();
}

int L3Decoder::silence(float* out, int* count)
{
    synth->reset();
    *count = header.channels() * header.samplesPerFrame();
    std::fill(out, out + *count, 0.0f);
    return 0;
}

int L3Decoder::decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* frameHeader, float* out, int* count)
{
    *count = 0;
    if (!synth)
        reset();
    const int length = static_cast<int>(bits->length());
    const int afterHeader = static_cast<int>(bits->bytePosition());
    if (!frameHeader->isValid())
    {
        reset();
        if (length > afterHeader)
            appendToReservoir(bits->data() + afterHeader, length - afterHeader);
        return 0;
    }
    header = *frameHeader;
    if (length > largestFrame)
    {
        std::printf("framesize = %d\n", length);
        return silence(out, count);
    }

    const int sideInfoBytes = readSideInfo(*bits);
    const int mainStart = afterHeader + sideInfoBytes;
    const int mainSize = length - mainStart;
    if (mainSize > largestMainData)
        std::printf("main_data_size = %d\n", mainSize);
    const int carried = static_cast<int>(side.mainDataBegin);
    // A packet too short for its side information has no main data and nothing to decode.
    if (mainSize < 0)
        return silence(out, count);
    if (reservoirBytes < carried || carried + mainSize > reservoirCapacity)
    {
        appendToReservoir(bits->data() + mainStart, mainSize);
        return silence(out, count);
    }
    std::memmove(reservoir, reservoir + reservoirBytes - carried, static_cast<size_t>(carried));
    std::memcpy(reservoir + carried, bits->data() + mainStart, static_cast<size_t>(mainSize));
    reservoirBytes = carried + mainSize;

    const int granules = header.isMpeg1() ? 2 : 1;
    const int channels = header.channels();
    if (!decodeMainData(granules, channels))
        return silence(out, count);

    SlotBatch batch{{}, 0, out};
    for (int gr = 0; gr < granules; ++gr)
    {
        for (int ch = 0; ch < channels; ++ch)
            requantise(gr, ch);
        if (channels == 2)
            processStereo(gr);
        for (int ch = 0; ch < channels; ++ch)
            hybridSynthesis(gr, ch);
        synthesizeGranule(channels, batch);
    }
    if (batch.slots > 0)
        synth->synthesize(batch.lanes, batch.slots, channels, batch.out);
    *count = granules * 576 * channels;
    return 0;
}

// Adds the granule's 18 slots to the batch (subband k of slot s is subbandSamples[ch][k * 18 + s]) and
// synthesises each batch as its eight lanes fill, so that the frame's granules share batches.
void L3Decoder::synthesizeGranule(int channels, SlotBatch& batch)
{
    const int batchSlots = 8 / channels;
    for (int slot = 0; slot < 18; ++slot)
    {
        for (int k = 0; k < 32; ++k)
            for (int ch = 0; ch < channels; ++ch)
                batch.lanes.rows[k][batch.slots * channels + ch] = subbandSamples[ch][k * 18 + slot];
        if (++batch.slots < batchSlots)
            continue;
        synth->synthesize(batch.lanes, batchSlots, channels, batch.out);
        batch.out += batchSlots * 32 * channels;
        batch.slots = 0;
    }
}

// Reads every granule's scale factors and spectral values before any output is made, so that a frame
// whose lengths point outside its main data can still be replaced by silence as a whole.
bool L3Decoder::decodeMainData(int granules, int channels)
{
    size_t total = 0;
    for (int gr = 0; gr < granules; ++gr)
        for (int ch = 0; ch < channels; ++ch)
            total += side.granules[gr][ch].part23Length;
    if (total > static_cast<size_t>(reservoirBytes) * 8)
        return false;
    mainData.start(reservoir);
    for (int gr = 0; gr < granules; ++gr)
        for (int ch = 0; ch < channels; ++ch)
            if (!readMainData(gr, ch))
                return false;
    return true;
}
} // namespace vosk
