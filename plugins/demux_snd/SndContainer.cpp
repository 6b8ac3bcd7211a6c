/*
 * Opens Sun/NeXT sound files by turning their header into a StreamFormat and a byte range for the
 * samples. open picks the byte order from the magic, then parse reads the fields in file order,
 * checks them and fills the instance. Everything after opening is left to PcmContainerBase, which
 * works from that instance. A header that cannot be used ends parsing with a PcmParseFailure.
 */
#include "plugins/demux_snd/SndContainer.h"

#include "plugins/common/AudioPluginManagerInterface.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/common/GuardedEntry.h"
#include "plugins/common/Magic.h"

#include <memory>

namespace quellor
{
namespace
{
constexpr const wchar_t* sndExtensions[] = {L"snd", L"au"};
// The magic and the five 32-bit fields that parse reads: 4 + 5 * 4.
constexpr std::int64_t headerSize = 24;
// Like a size of zero, this makes the data run to the end of the file.
constexpr std::uint32_t sizeUnknown = 0xFFFFFFFF;
constexpr const wchar_t* brokenHeader = L"Broken .au/.snd file header or incomplete file";
constexpr const wchar_t* unsupportedFormat = L"Not a supported .au/.snd file format";

struct Encoding
{
    PcmCodec codec;
    int bytesPerSample;
    std::uint32_t flags;
};

Encoding encodingOf(std::uint32_t code)
{
    switch (code)
    {
    case 1:
        return {PcmCodec::muLaw, 1, 0};
    case 2:
    case 3:
    case 4:
    case 5:
        // Codes 2 to 5 are integer samples of 1 to 4 bytes, so code 4 gives 3 bytes, which is
        // 24-bit PCM.
        return {PcmCodec::pcm, int(code) - 1, 0};
    case 6:
        return {PcmCodec::pcm, 4, StreamFormat::floatSamples};
    case 27:
        return {PcmCodec::aLaw, 1, 0};
    default:
        throw PcmParseFailure{unsupportedFormat};
    }
}

// The reader stands after the magic; header fields follow in the file's byte order.
void parse(AudioPluginManagerInterface* host, SndInstance& snd, std::int64_t fileStart)
{
    SeekableReadInterface& reader = *snd.reader;
    // Each call advances the reader by four bytes, so the calls below must stay in header order.
    auto field = [&] { return snd.littleEndian ? readU32LE(reader) : readU32BE(reader); };
    const std::uint32_t dataOffset = field();
    std::uint32_t dataSize = field();
    const Encoding encoding = encodingOf(field());
    const std::uint32_t sampleRate = field();
    const std::uint32_t channels = field();

    const std::int64_t length = reader.getLength();
    // The offset counts from the magic, not from the reader's present position.
    snd.dataStart = fileStart + dataOffset;
    // At least one byte must follow the header; this also keeps the subtractions below positive.
    if (length <= snd.dataStart)
        throw PcmParseFailure{brokenHeader};
    if (dataSize == 0 || dataSize == sizeUnknown)
        dataSize = std::uint32_t(length - snd.dataStart);
    const unsigned bytesPerFrame = unsigned(encoding.bytesPerSample) * channels;
    // Must come before the divisions, since zero channels make bytesPerFrame zero, and before the
    // values are narrowed to eight bits.
    pcmContainer::requireDescribableFrame(channels, bytesPerFrame, brokenHeader);
    if (sampleRate == 0)
        throw PcmParseFailure{brokenHeader};

    StreamFormat& format = snd.format;
    // Taken from the declared size before it is clipped: with 4-byte frames, 4000 bytes declared
    // and 3000 present, the nominal count is 1000 and frameCount 750.
    format.nominalFrameCount = dataSize / bytesPerFrame;
    if (snd.dataStart + dataSize > length)
        dataSize = std::uint32_t(length - snd.dataStart);
    snd.codec = encoding.codec;
    format.channels = std::uint8_t(channels);
    format.bytesPerSample = std::uint8_t(encoding.bytesPerSample);
    format.bitsPerSample = std::uint8_t(encoding.bytesPerSample * 8);
    format.bytesPerFrame = std::uint8_t(bytesPerFrame);
    format.frameCount = dataSize / bytesPerFrame;
    // Counts whole frames only, so 1003 bytes of 4-byte frames give 250 frames, and dataEnd lies
    // 1000 bytes after dataStart.
    format.byteLength = std::uint64_t(format.frameCount) * bytesPerFrame;
    format.sampleRate = float(sampleRate);
    format.bitRate = float(bytesPerFrame) * format.sampleRate * 8.0f;
    format.framesPerPacket = 1;
    format.flags = encoding.flags | (snd.littleEndian ? 0 : StreamFormat::bigEndianSamples);
    snd.dataEnd = snd.dataStart + std::int64_t(format.byteLength);
    pcmContainer::logDuration(host, L"SUN AU/SND file", format);
    snd.streams = 1;
}
} // namespace

const ContainerDescription sndDescription{L"SND container plugin by Zembra AB",
                                          L"SND",
                                          L"Reads Sun/NeXT sound files",
                                          sndExtensions,
                                          int(std::size(sndExtensions)),
                                          probeSecondPass};

void* SndContainer::open(AudioPluginManagerInterface* host, SeekableReadInterface* reader, ITag*)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        const std::int64_t fileStart = reader->getPosition();
        const auto magic = readFourCC(*reader, headerSize);
        // A foreign magic is no error: the file is declined before an instance is created.
        if (!magic || (!magic->is(".snd") && !magic->is("dns.")))
            return nullptr;
        const bool bigEndian = magic->is(".snd");
        // The unique_ptr owns the instance until release, so a failure thrown by parse destroys
        // it.
        auto snd = std::make_unique<SndInstance>(reader);
        snd->littleEndian = !bigEndian;
        parse(host, *snd, fileStart);
        return snd.release();
    });
}
} // namespace quellor
