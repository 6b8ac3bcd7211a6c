#pragma once

#include <cstdint>

namespace vexolin::audioengine
{
class CaterpillarBlock;
class CaterpillarStream;
class StreamingClip;

namespace rtc
{
// Message tags of the hub's rings.
enum Tag : std::int32_t
{
    tagDecodeBlock = 705, // "Rt2RTDecoder": RTDecoderRequest
    tagReturnBlock = 706, // "Rt2RTDecoder": BlockReturn
    tagStopDecoder = 707, // "Rt2RTDecoder": no payload
    tagEcho = 708, // "Rt2RTDecoder": int32
    tagBlockDecoded = 709, // "RTDecoder2Rt": RTDecoderRequest with its block filled
    tagDecoderStopped = 710, // "RTDecoder2Rt": no payload
    tagEchoReply = 711, // "RTDecoder2Rt": int32
    tagPreloadSlotNotice = 698, // "Rt2TrackLoader": TrackLoaderNotice, never posted
    tagOutputFinished = 717, // "Rt2TrackLoader": no payload, never posted
};

// Names the stream a request is for. The stream record outlives every clip; generation tells the
// clip that asked from a later one using the same record, so a reply reaches only its asker.
struct StreamTicket
{
    CaterpillarStream* stream;
    std::uint32_t generation;
};

// A decode request (705) and, with block filled in, its reply (709).
struct RTDecoderRequest
{
    CaterpillarBlock* block; // null in a request; in a reply null when decoding failed
    std::int32_t start; // first sample of the block in the clip's source
    StreamTicket clip;
    double playbackRate; // the buffer's rate when it asked; carried, read by neither side
    bool refillFlag; // carried, read by neither side
    std::int32_t target; // 0-6 a preload slot, 7 the buffer's ring
};

// A block given back to the pool through the decoder thread (706).
struct BlockReturn
{
    StreamingClip* clip;
    CaterpillarBlock* block;
};

struct TrackLoaderNotice
{
    std::int32_t firstSample;
    std::int32_t length;
    std::int32_t readPosition;
    double playbackRate;
    StreamingClip* clip;
    std::int32_t kind;
};

// The slots of "Rt2RTDecoder" and "RTDecoder2Rt": a tag and the payload it names; payload bytes a
// tag does not use read as zero.
struct URt2RTDecoder
{
    std::int32_t tag;
    union
    {
        RTDecoderRequest request;
        BlockReturn blockReturn;
        std::int32_t echo;
    };
};

struct URTDecoder2Rt
{
    std::int32_t tag;
    union
    {
        RTDecoderRequest reply;
        std::int32_t echo;
    };
};

struct URt2TrackLoader
{
    std::int32_t tag;
    TrackLoaderNotice notice;
};

// The rings without traffic carry bare tags.
struct IdleMessage
{
    std::int32_t tag;
};
using URtEventCatcher2Rt = IdleMessage;
using URt2MixDoc = IdleMessage;
using UMixDoc2Rt = IdleMessage;
using URt2UiHelper = IdleMessage;
using UUi2UiHelper = IdleMessage;
using UUi2TrackLoader = IdleMessage;
using UTrackLoader2Rt = IdleMessage;
using UUi2Rt = IdleMessage;
} // namespace rtc
} // namespace vexolin::audioengine
