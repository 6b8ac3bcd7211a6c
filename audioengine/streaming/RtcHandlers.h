#pragma once

#include "audioengine/streaming/RtcMessages.h"

#include <cstdint>

namespace vexolin::audioengine::rtc
{
namespace rt2rtdecoder
{
// The decoder thread's side of "Rt2RTDecoder".
class IRt2RTDecoder
{
public:
    virtual ~IRt2RTDecoder() = default;
    virtual void decodeBlock(const RTDecoderRequest* request) = 0;
    virtual void returnBlock(const BlockReturn* blockReturn) = 0;
    virtual void stopDecoder() = 0;
    virtual void echo(std::int32_t value) = 0;
};
} // namespace rt2rtdecoder

namespace rtdecoder2rt
{
// The audio thread's side of "RTDecoder2Rt".
class IRTDecoder2Rt
{
public:
    virtual ~IRTDecoder2Rt() = default;
    virtual void blockDecoded(const RTDecoderRequest* reply) = 0;
    virtual void decoderStopped() = 0;
    virtual void echoReply(std::int32_t value) = 0;
};
} // namespace rtdecoder2rt
} // namespace vexolin::audioengine::rtc
