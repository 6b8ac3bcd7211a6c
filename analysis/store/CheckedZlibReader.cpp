/*
 * Inflates the stream piece by piece: each read goes on where the last one stopped, and endsHere
 * belongs after the final read because it spends one more inflate step. The z_stream points into
 * the memory block the object owns, so that block must stay unchanged. Damage clears usable for
 * good, and later calls then answer false.
 */
#include "analysis/store/CheckedZlibReader.h"

#include <zlib.h>

#include <limits>

struct CheckedZlibReader::Inflater
{
    z_stream stream{};
    bool usable = false;
    bool ended = false;
};

CheckedZlibReader::CheckedZlibReader(juce::MemoryBlock compressedStream)
    : compressed(std::move(compressedStream)), inflater(std::make_unique<Inflater>())
{
    if (compressed.getSize() > std::numeric_limits<uInt>::max())
        return;
    inflater->stream.next_in = static_cast<Bytef*>(compressed.getData());
    inflater->stream.avail_in = static_cast<uInt>(compressed.getSize());
    inflater->usable = inflateInit(&inflater->stream) == Z_OK;
}

CheckedZlibReader::~CheckedZlibReader()
{
    if (inflater->usable)
        inflateEnd(&inflater->stream);
}

bool CheckedZlibReader::inflateInto(void* destination, std::size_t count)
{
    z_stream& stream = inflater->stream;
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = static_cast<uInt>(count);
    while (stream.avail_out > 0 && !inflater->ended)
    {
        // zlib compares the checksum before it answers Z_STREAM_END; a cut stream answers Z_BUF_ERROR.
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            inflater->ended = true;
        else if (result != Z_OK)
        {
            // inflateEnd runs here, and the cleared flag keeps the destructor from running it a
            // second time.
            inflater->usable = false;
            inflateEnd(&stream);
            return false;
        }
    }
    return true;
}

bool CheckedZlibReader::read(void* destination, std::size_t count)
{
    if (!inflater->usable || count > std::numeric_limits<uInt>::max())
        return false;
    return inflateInto(destination, count) && inflater->stream.avail_out == 0;
}

bool CheckedZlibReader::endsHere()
{
    // Room for one extra byte lets zlib go on to the checksum after the last data byte; at a true
    // end that room stays unused, so avail_out is still 1.
    std::uint8_t extra = 0;
    if (!inflater->usable || !inflateInto(&extra, 1))
        return false;
    return inflater->ended && inflater->stream.avail_out == 1 && inflater->stream.avail_in == 0;
}
