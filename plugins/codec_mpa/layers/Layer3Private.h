#pragma once

#include "plugins/codec_mpa/layers/Layer3BitStream.h"
#include "plugins/codec_mpa/layers/Layer3Tables.h"
#include "plugins/codec_mpa/layers/MpegBitReader.h"
#include "plugins/common/MpegHeader.h"
#include "plugins/codec_mpa/layers/VoskSynthDCT.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vosk
{
// Side information of one granule and channel.
struct GranuleChannelInfo
{
    unsigned part23Length;
    unsigned bigValues;
    unsigned globalGain;
    unsigned scaleFactorCompress;
    unsigned windowSwitching;
    unsigned blockType;
    unsigned mixedBlock;
    unsigned tableSelect[3];
    unsigned subblockGain[3];
    unsigned region0Count;
    unsigned region1Count;
    unsigned preflag;
    unsigned scaleFactorScale;
    unsigned count1Table;
};

struct SideInfo
{
    unsigned mainDataBegin;
    unsigned privateBits;
    unsigned scaleFactorSelection[2][4];
    GranuleChannelInfo granules[2][2];
};

// Scale factors of one granule and channel, with the value that marks an illegal intensity position.
struct ScaleFactors
{
    int longBands[22];
    int shortBands[13][3];
    int longLimit[22];
    int shortLimit[13];
};

// The layer III decoder's state and its steps, one frame at a time.
class Layer3Private
{
public:
    static constexpr int reservoirCapacity = 2051;

protected:
    Layer3Private();

    void clearState();
    // Side information following the header; returns its size in bytes.
    int readSideInfo(MpegBitReader& bits);
    // Appends main data to the reservoir, keeping its newest bytes when it would overflow.
    void appendToReservoir(const uint8_t* bytes, int length);
    // Scale factors and spectral values of one granule and channel; false when the scale factors
    // overrun the channel's part 2-3 length.
    bool readMainData(int granule, int channel);
    void requantise(int granule, int channel);
    void processStereo(int granule);
    // Reordering, antialias, IMDCT, overlap-add and frequency inversion into the subband samples.
    void hybridSynthesis(int granule, int channel);
    int bandTableIndex() const;

    quellor::MpegHeader header;
    SideInfo side{};
    // The reservoir and the bytes its reader may run past the data: 288 big-value pairs of at most
    // 47 bits each can be read beyond the last valid bit.
    uint8_t reservoir[4096]{};
    int reservoirBytes = 0;
    Layer3BitStream mainData;
    ScaleFactors scaleFactors[2][2]{};
    // Per granule and channel: the decoded magnitudes to the power 4/3 with their signs, then, after
    // requantisation, the spectral lines.
    alignas(16) float spectrum[2][2][576]{};
    int nonZeroLimit[2][2]{};
    alignas(16) float overlap[2][576]{};
    alignas(16) float subbandSamples[2][576]{}; // per channel, subband major: 32 by 18
    std::vector<float> powerTable;              // i^(4/3), i = 0 to 8206
    std::unique_ptr<VoskSynthDCT> synth;

private:
    void readScaleFactorsMpeg1(int granule, int channel);
    void readScaleFactorsMpeg2(int channel);
    void decodeSpectrum(int granule, int channel, size_t endBit);
    // Intensity stereo above the right channel's last non-zero band, middle/side (when on) below it
    // and in bands whose intensity position is illegal.
    void stereoLongBands(int granule, int endBand, bool midSide);
    // As above, per short window; returns the first intensity band of the window that reaches highest.
    int stereoShortBands(int granule, int firstBand, bool midSide);
    // One band's lines from..to; limit is the illegal position of MPEG-2 scale factors (MPEG-1: 7 and above).
    void stereoBand(int granule, int from, int to, int position, int limit, bool midSide);
    void applyMidSide(int granule, int from, int to);
};
} // namespace vosk
