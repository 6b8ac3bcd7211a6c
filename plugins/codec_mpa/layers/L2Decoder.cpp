#include "plugins/codec_mpa/layers/L2Decoder.h"

#include "plugins/codec_mpa/layers/Layer12Tables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vosk
{
namespace
{
// A quantisation class ready for decoding: the standard's C * (s + D), s being the sample read as a
// fraction with its top bit inverted, is factor * sample + offset. A grouped class's codes map to
// their three requantised samples through a table instead of division.
struct Requantiser
{
    int bits;
    float factor;
    float offset;
    const std::array<float, 3>* groups; // indexed by group code; null when not grouped
};

std::vector<std::array<float, 3>> requantisedGroups(int steps, int bits, float factor, float offset)
{
    std::vector<std::array<float, 3>> groups(std::size_t(1) << bits);
    for (unsigned code = 0; code < groups.size(); ++code)
        for (unsigned i = 0, rest = code; i < 3; ++i, rest /= unsigned(steps))
            groups[code][i] = factor * static_cast<float>(rest % unsigned(steps)) + offset;
    return groups;
}

struct RequantiserTable
{
    RequantiserTable()
    {
        for (int i = 0; i < 17; ++i)
        {
            const QuantClass& q = quantClasses[i];
            const float factor = q.c / static_cast<float>(1 << (q.sampleBits - 1));
            const float offset = q.c * (q.d - 1.0f);
            if (q.grouped)
                groupTables[i] = requantisedGroups(q.steps, q.bits, factor, offset);
            classes[i] = {q.bits, factor, offset, q.grouped ? groupTables[i].data() : nullptr};
        }
    }

    std::array<std::vector<std::array<float, 3>>, 17> groupTables;
    std::array<Requantiser, 17> classes{};
};

const RequantiserTable requantisers;

// A subband's three samples of one granule, requantised: a grouped class's one code, or three codes
// taken with one read. Inlined so that the reader's state stays in registers.
[[gnu::always_inline]] inline void readTriple(MpegBitReader& bits, const Requantiser& q, float (&samples)[3])
{
    if (q.groups != nullptr)
    {
        const std::array<float, 3>& group = q.groups[bits.read(q.bits)];
        for (int i = 0; i < 3; ++i)
            samples[i] = group[i];
        return;
    }
    const uint64_t codes = bits.readLong(3 * q.bits);
    const uint64_t mask = (uint64_t(1) << q.bits) - 1;
    for (int i = 0; i < 3; ++i)
        samples[i] = q.factor * static_cast<float>((codes >> ((2 - i) * q.bits)) & mask) + q.offset;
}

// A subband that carries samples in this frame: for one channel, or below the joint-stereo bound's
// shared subbands for both, each with its own scale factors.
struct CodedSubband
{
    const Requantiser* quant;
    int subband;
    int firstChannel;
    int channelCount;
};

// One granule's samples of every coded subband, scaled by the part's factors, into the lanes of its
// three slots. Inlined so that the reader's state stays in registers.
[[gnu::always_inline]] inline void readGranule(MpegBitReader& bits, const CodedSubband* coded, int count,
                                               const float (&scale)[2][32][3], int part, int channels,
                                               SubbandLanes& lanes)
{
    for (int i = 0; i < count; ++i)
    {
        const CodedSubband& c = coded[i];
        float samples[3];
        readTriple(bits, *c.quant, samples);
        float* row = lanes.rows[c.subband];
        for (int ch = c.firstChannel; ch < c.firstChannel + c.channelCount; ++ch)
            for (int slot = 0; slot < 3; ++slot)
                row[slot * channels + ch] = samples[slot] * scale[ch][c.subband][part];
    }
}

// Scale factors of one subband and channel as the selection information says they are shared.
void readScaleFactors(MpegBitReader& bits, unsigned selection, float (&factors)[3])
{
    const auto next = [&bits] { return layer12ScaleFactors[bits.read(6)]; };
    switch (selection)
    {
    case 0:
        for (float& f : factors)
            f = next();
        break;
    case 1:
        factors[0] = factors[1] = next();
        factors[2] = next();
        break;
    case 2:
        factors[0] = factors[1] = factors[2] = next();
        break;
    default:
        factors[0] = next();
        factors[1] = factors[2] = next();
        break;
    }
}
} // namespace

int L2Decoder::decodeFrame(MpegBitReader* reader, const quellor::MpegHeader* header, float* out, int* count)
{
    if (!startFrame(*header, count))
        return 1;
    // A local reader stays in registers while the frame is read; the caller's takes its end position.
    MpegBitReader local = *reader;
    MpegBitReader* bits = &local;
    const int channels = header->channels();
    const AllocationTable& table =
        layer2AllocationTable(header->isMpeg1(), header->sampleRate(), header->bitrateKbps(), channels);
    const int limit = table.subbands;
    const int bound = jointStereoBound(*header, limit);

    const Requantiser* quant[2][32] = {};
    for (int sb = 0; sb < limit; ++sb)
    {
        const int width = table.allocationBits[sb];
        for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
        {
            const unsigned value = bits->read(width);
            quant[ch][sb] = value == 0 ? nullptr : &requantisers.classes[(*table.classes[sb])[value]];
        }
        if (sb >= bound)
            quant[1][sb] = quant[0][sb];
    }

    unsigned selection[2][32] = {};
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (quant[ch][sb])
                selection[ch][sb] = bits->read(2);
    float scale[2][32][3] = {};
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (quant[ch][sb])
                readScaleFactors(*bits, selection[ch][sb], scale[ch][sb]);

    CodedSubband coded[64];
    int codedCount = 0;
    for (int sb = 0; sb < limit; ++sb)
    {
        if (sb >= bound)
        {
            if (quant[0][sb] != nullptr)
                coded[codedCount++] = {quant[0][sb], sb, 0, channels};
            continue;
        }
        for (int ch = 0; ch < channels; ++ch)
            if (quant[ch][sb] != nullptr)
                coded[codedCount++] = {quant[ch][sb], sb, ch, 1};
    }

    // A granule's three slots fill one batch; subbands without samples stay 0 in every granule.
    SubbandLanes lanes{};
    for (int granule = 0; granule < 12; ++granule)
    {
        readGranule(*bits, coded, codedCount, scale, granule / 4, channels, lanes);
        synthesize(lanes, 3, channels, out + granule * 3 * 32 * channels);
    }
    *reader = local;
    *count = 1152 * channels;
    return 0;
}
} // namespace vosk
