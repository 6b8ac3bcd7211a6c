/*
 * Parses a frame's side information into side, and keeps the state that outlives a frame: the
 * reservoir of main-data bytes, the overlap and the power table. The header must be set before
 * readSideInfo or bandTableIndex runs, since version and channel count decide field widths and
 * table rows. What is parsed here then steers the reading of scale factors, Huffman decoding,
 * requantising and stereo.
 */
#include "plugins/codec_mpa/layers/Layer3Private.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vosk
{
namespace
{
void readGranuleChannel(MpegBitReader& bits, bool mpeg1, GranuleChannelInfo& info)
{
    info.part23Length = bits.read(12);
    // Larger values cannot describe a granule of 576 lines.
    info.bigValues = std::min(bits.read(9), 288u);
    info.globalGain = bits.read(8);
    info.scaleFactorCompress = bits.read(mpeg1 ? 4 : 9);
    info.windowSwitching = bits.read(1);
    // Both branches take 22 bits, so the fields after them sit at the same place either way.
    if (info.windowSwitching)
    {
        info.blockType = bits.read(2);
        info.mixedBlock = bits.read(1);
        info.tableSelect[0] = bits.read(5);
        info.tableSelect[1] = bits.read(5);
        // No third table is sent: decodeSpectrum ends region 1 at the last big value, which leaves
        // region 2 empty.
        info.tableSelect[2] = 0;
        for (unsigned& gain : info.subblockGain)
            gain = bits.read(3);
        info.region0Count = info.blockType == 2 && !info.mixedBlock ? 8 : 7;
        info.region1Count = 20 - info.region0Count;
    }
    else
    {
        info.blockType = 0;
        info.mixedBlock = 0;
        for (unsigned& table : info.tableSelect)
            table = bits.read(5);
        std::fill(std::begin(info.subblockGain), std::end(info.subblockGain), 0u);
        info.region0Count = bits.read(4);
        info.region1Count = bits.read(3);
    }
    // MPEG-2 sends no such bit; readScaleFactorsMpeg2 derives the flag from scaleFactorCompress.
    info.preflag = mpeg1 ? bits.read(1) : 0;
    info.scaleFactorScale = bits.read(1);
    info.count1Table = bits.read(1);
}
} // namespace

// Entry i holds i^(4/3), so entry 8 is 16. The largest index, 8206, is 15 plus the largest 13-bit
// escape, 8191.
Layer3Private::Layer3Private() : powerTable(8207)
{
    for (size_t i = 0; i < powerTable.size(); ++i)
        powerTable[i] = static_cast<float>(std::cbrt(static_cast<double>(i)) * static_cast<double>(i));
}

void Layer3Private::clearState()
{
    reservoirBytes = 0;
    side = SideInfo{};
    std::memset(scaleFactors, 0, sizeof scaleFactors);
    std::memset(spectrum, 0, sizeof spectrum);
    std::memset(nonZeroLimit, 0, sizeof nonZeroLimit);
    std::memset(overlap, 0, sizeof overlap);
}

int Layer3Private::readSideInfo(MpegBitReader& bits)
{
    const bool mpeg1 = header.isMpeg1();
    const int channels = header.channels();
    side.mainDataBegin = bits.read(mpeg1 ? 9 : 8);
    side.privateBits = bits.read(mpeg1 ? (channels == 1 ? 5 : 3) : channels);
    if (mpeg1)
        for (int ch = 0; ch < channels; ++ch)
            for (unsigned& selection : side.scaleFactorSelection[ch])
                selection = bits.read(1);
    for (int gr = 0; gr < (mpeg1 ? 2 : 1); ++gr)
        for (int ch = 0; ch < channels; ++ch)
            readGranuleChannel(bits, mpeg1, side.granules[gr][ch]);
    // The size in bytes. For MPEG-1 stereo, 9 + 3 + 8 bits and four blocks of 59 make 256 bits, or
    // 32 bytes.
    if (mpeg1)
        return channels == 1 ? 17 : 32;
    return channels == 1 ? 9 : 17;
}

void Layer3Private::appendToReservoir(const uint8_t* bytes, int length)
{
    if (length > reservoirCapacity)
    {
        bytes += length - reservoirCapacity;
        length = reservoirCapacity;
    }
    // The oldest bytes give way. With a capacity of 1000, 900 bytes held and 300 arriving, keep is
    // 700 and the first 200 are dropped. The kept part may overlap its new place, hence memmove.
    const int keep = std::min(reservoirBytes, reservoirCapacity - length);
    std::memmove(reservoir, reservoir + reservoirBytes - keep, static_cast<size_t>(keep));
    std::memcpy(reservoir + keep, bytes, static_cast<size_t>(length));
    reservoirBytes = keep + length;
}

int Layer3Private::bandTableIndex() const
{
    const int base = header.isMpeg1() ? 0 : header.version == quellor::MpegHeader::mpeg2 ? 3 : 6;
    // The remainder keeps the reserved rate index 3 from running into the next version's rows.
    return base + header.sampleRateIndex % 3;
}
} // namespace vosk
