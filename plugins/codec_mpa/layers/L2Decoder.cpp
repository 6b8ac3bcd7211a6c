#include "plugins/codec_mpa/layers/L2Decoder.h"

#include "plugins/codec_mpa/layers/Layer12Tables.h"

namespace vosk
{
namespace
{
// The standard's C * (s + D), s being the sample read as a fraction with its top bit inverted.
float requantise(const QuantClass& q, unsigned sample)
{
    const float half = static_cast<float>(1 << (q.sampleBits - 1));
    return q.c * ((static_cast<float>(sample) - half) / half + q.d);
}

// Reads the three samples of one subband in one granule.
void readTriple(MpegBitReader& bits, const QuantClass& q, float (&triple)[3])
{
    if (q.grouped)
    {
        unsigned code = bits.read(q.bits);
        for (float& value : triple)
        {
            value = requantise(q, code % static_cast<unsigned>(q.steps));
            code /= static_cast<unsigned>(q.steps);
        }
        return;
    }
    for (float& value : triple)
        value = requantise(q, bits.read(q.bits));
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

int L2Decoder::decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count)
{
    if (!startFrame(*header, count))
        return 1;
    const int channels = header->channels();
    const AllocationTable& table =
        layer2AllocationTable(header->isMpeg1(), header->sampleRate(), header->bitrateKbps(), channels);
    const int limit = table.subbands;
    const int bound = jointStereoBound(*header, limit);

    const QuantClass* quant[2][32] = {};
    for (int sb = 0; sb < limit; ++sb)
    {
        const int width = table.allocationBits[sb];
        for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
        {
            const unsigned value = bits->read(width);
            quant[ch][sb] = value == 0 ? nullptr : &quantClasses[(*table.classes[sb])[value]];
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

    for (int granule = 0; granule < 12; ++granule)
    {
        float triples[2][32][3] = {};
        for (int sb = 0; sb < limit; ++sb)
        {
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
                if (quant[ch][sb])
                    readTriple(*bits, *quant[ch][sb], triples[ch][sb]);
            if (sb >= bound)
                std::copy(std::begin(triples[0][sb]), std::end(triples[0][sb]), triples[1][sb]);
        }
        const int part = granule / 4;
        for (int slot = 0; slot < 3; ++slot)
        {
            float subbands[2][32] = {};
            for (int ch = 0; ch < channels; ++ch)
                for (int sb = 0; sb < limit; ++sb)
                    subbands[ch][sb] = triples[ch][sb][slot] * scale[ch][sb][part];
            synthesizeSlot(subbands, channels, out + (granule * 3 + slot) * 32 * channels);
        }
    }
    *count = 1152 * channels;
    return 0;
}
} // namespace vosk
