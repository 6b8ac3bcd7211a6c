/*
 * Drives libFLAC through callbacks that share the FlacDecoderInstance passed as client data: one
 * feeds bytes, one keeps pointers to the decoded block and one flags errors. startFrameDecoder
 * must come first, because flushing and decoding use the decoder it creates. decodeNextBlock runs
 * the callbacks from inside libFLAC and judges the result by the blockSize and frameFailed they
 * leave behind.
 */
#include "plugins/codec_flac/FlacFrameDecoding.h"

#include "plugins/common/ContainerPlugin.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace quellor
{
namespace
{
FlacDecoderInstance& instanceOf(void* clientData)
{
    return *static_cast<FlacDecoderInstance*>(clientData);
}

// Serves the metadata, then one container packet per request.
FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* bytes,
                                        void* clientData)
{
    FlacDecoderInstance& instance = instanceOf(clientData);
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    // The 42 metadata bytes never share a request with packet data: a request for 8192 bytes gets
    // 42, and the next one reads a packet.
    if (instance.metadataCursor < instance.metadata.size())
    {
        *bytes = std::min<std::size_t>(*bytes, instance.metadata.size() - instance.metadataCursor);
        std::memcpy(buffer, instance.metadata.data() + instance.metadataCursor, *bytes);
        instance.metadataCursor += unsigned(*bytes);
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }
    const int got = instance.container->read(instance.containerInstance, buffer,
                                             unsigned(std::min<std::size_t>(*bytes, INT_MAX)), true);
    *bytes = std::size_t(std::max(got, 0));
    return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderWriteStatus keepBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* clientData)
{
    FlacDecoderInstance& instance = instanceOf(clientData);
    // The host scales by the stream's width: a frame of another width would play at the wrong level.
    if (frame->header.bits_per_sample != instance.format.bitsPerSample)
        instance.frameFailed = true;
    instance.blockSize = frame->header.blocksize;
    instance.blockIndex = 0;
    // Nothing is copied: these point into libFLAC's own buffers, so the block must be delivered
    // before the next decode or flush. Mono uses one buffer for both sides.
    instance.left = buffer[0];
    instance.right = frame->header.channels > 1 ? buffer[1] : buffer[0];
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void noteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* clientData)
{
    instanceOf(clientData).frameFailed = true;
}

// libFLAC's status texts are ASCII; the host logs wide texts that outlive the throw.
[[noreturn]] void raise(const char* status)
{
    // Static storage per thread keeps the thrown pointer valid after unwinding, until the same
    // thread raises again. Texts beyond 95 characters are cut.
    thread_local wchar_t text[96];
    std::size_t length = 0;
    for (; status[length] != '\0' && length + 1 < std::size(text); ++length)
        text[length] = wchar_t(status[length]);
    text[length] = L'\0';
    throw static_cast<const wchar_t*>(text);
}
} // namespace

// The pointer is null if the decoder was never started. If starting threw after creation, the
// decoder is already stored and is released here.
FlacDecoderInstance::~FlacDecoderInstance()
{
    if (frameDecoder != nullptr)
    {
        FLAC__stream_decoder_finish(frameDecoder);
        FLAC__stream_decoder_delete(frameDecoder);
    }
}

void startFrameDecoder(FlacDecoderInstance& instance)
{
    instance.frameDecoder = FLAC__stream_decoder_new();
    if (instance.frameDecoder == nullptr)
        raise("FLAC decoder could not be created");
    FLAC__stream_decoder_set_md5_checking(instance.frameDecoder, false);
    const FLAC__StreamDecoderInitStatus status =
        FLAC__stream_decoder_init_stream(instance.frameDecoder, readBytes, nullptr, nullptr, nullptr, nullptr,
                                         keepBlock, nullptr, noteError, &instance);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        raise(FLAC__StreamDecoderInitStatusString[status]);
    // Success alone is not enough, since libFLAC also returns true when input ends early; the
    // state shows whether it really reached the frames.
    if (!FLAC__stream_decoder_process_until_end_of_metadata(instance.frameDecoder) ||
        FLAC__stream_decoder_get_state(instance.frameDecoder) != FLAC__STREAM_DECODER_SEARCH_FOR_FRAME_SYNC)
        raise(FLAC__stream_decoder_get_resolved_state_string(instance.frameDecoder));
}

void flushFrameDecoder(FlacDecoderInstance& instance)
{
    // A flush keeps the stream parameters, and metadataCursor stays at its end, so the next read
    // takes a packet.
    FLAC__stream_decoder_flush(instance.frameDecoder);
    instance.blockSize = 0;
    instance.blockIndex = 0;
}

bool decodeNextBlock(FlacDecoderInstance& instance)
{
    instance.blockSize = 0;
    instance.blockIndex = 0;
    instance.frameFailed = false;
    // keepBlock sets blockSize even for a frame that failed, so it is cleared again here. Clearing
    // it beforehand covers calls that succeed without delivering a block.
    if (FLAC__stream_decoder_get_state(instance.frameDecoder) == FLAC__STREAM_DECODER_END_OF_STREAM ||
        !FLAC__stream_decoder_process_single(instance.frameDecoder) || instance.frameFailed)
        instance.blockSize = 0;
    return instance.blockSize > 0;
}
} // namespace quellor
