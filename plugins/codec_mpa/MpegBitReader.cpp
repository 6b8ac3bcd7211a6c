/*
 * Gathers a value from successive bytes, taking what each still holds.
 */
#include "plugins/codec_mpa/MpegBitReader.h"

namespace quellor
{
unsigned MpegBitReader::read(int count)
{
    unsigned value = 0;
    for (int remaining = count; remaining > 0;)
    {
        const int available = 8 - bitPos;
        const int taken = remaining < available ? remaining : available;
        const unsigned byte = bytePos < length ? data[bytePos] : 0;
        // With bitPos 6 and count 5, the first pass takes the byte's low 2 bits, the second the
        // next byte's top 3.
        const unsigned bits = (byte >> (available - taken)) & ((1u << taken) - 1);
        value = value << taken | bits;
        remaining -= taken;
        bitPos += taken;
        if (bitPos == 8)
        {
            bitPos = 0;
            ++bytePos;
        }
    }
    consumed += count;
    return value;
}
} // namespace quellor
