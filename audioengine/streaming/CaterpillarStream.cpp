#include "audioengine/streaming/CaterpillarStream.h"

#include "audioengine/streaming/CaterpillarBuffer.h"
#include "audioengine/streaming/RtcHub.h"

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vexolin::audioengine
{
namespace
{
// The process's stream records: a deque keeps their addresses fixed as it grows.
struct StreamRecords
{
    std::mutex mutex;
    std::deque<CaterpillarStream> all;
    std::vector<CaterpillarStream*> unused;

    static StreamRecords& get()
    {
        static StreamRecords records;
        return records;
    }
};
} // namespace

CaterpillarStream* CaterpillarStream::open(CaterpillarBuffer& buffer, juce::PositionableAudioSource& source)
{
    StreamRecords& records = StreamRecords::get();
    CaterpillarStream* stream = nullptr;
    {
        std::lock_guard<std::mutex> locked(records.mutex);
        if (records.unused.empty())
            stream = &records.all.emplace_back();
        else
        {
            stream = records.unused.back();
            records.unused.pop_back();
        }
    }
    stream->buffer.store(&buffer);
    stream->source.store(&source);
    return stream;
}

// The generation moves on before each wait. Each waiting side first raises its flag and then
// reads the generation (all sequentially consistent), so either it sees the new generation and
// backs off, or close sees its flag and waits for it to drop.
void CaterpillarStream::close()
{
    generation.fetch_add(1);
    while (decoding.load() || delivering.load())
        std::this_thread::yield();
    buffer.store(nullptr);
    source.store(nullptr);
    StreamRecords& records = StreamRecords::get();
    std::lock_guard<std::mutex> locked(records.mutex);
    records.unused.push_back(this);
}

rtc::StreamTicket CaterpillarStream::ticket()
{
    return {this, generation.load()};
}

bool CaterpillarStream::isCurrent(std::uint32_t askedGeneration) const
{
    return generation.load() == askedGeneration;
}

CaterpillarStream::Reading::Reading(const rtc::StreamTicket& ticket) : stream(*ticket.stream)
{
    stream.decoding.store(true);
    if (stream.isCurrent(ticket.generation))
        liveSource = stream.source.load();
}

CaterpillarStream::Reading::~Reading()
{
    stream.decoding.store(false);
}

CaterpillarStream::Delivery::Delivery(const rtc::StreamTicket& ticket) : stream(*ticket.stream)
{
    stream.delivering.store(true);
    if (stream.isCurrent(ticket.generation))
        liveBuffer = stream.buffer.load();
}

CaterpillarStream::Delivery::~Delivery()
{
    stream.delivering.store(false);
}

void CaterpillarStream::deliver(const rtc::RTDecoderRequest& reply)
{
    const Delivery delivery(reply.clip);
    if (delivery.buffer() != nullptr)
        delivery.buffer()->onBlockArrived(reply.block, reply.start, reply.target);
    else if (reply.block != nullptr)
        postReturnBlock(nullptr, reply.block);
}
} // namespace vexolin::audioengine
