#pragma once

#include "plugins/demux_mp3/MP3Container.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/MpegFixture.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The container over bytes in memory, driven as the host and the decoder drive it.
class Mp3ContainerHarness : public testing::Test
{
protected:
    void TearDown() override { mp3.close(instance); }

    // Opens bytes at base; the instance, or null when the container refuses.
    quellor::MP3Instance* open(std::vector<std::uint8_t> bytes, std::int64_t base = 0)
    {
        mp3.close(instance);
        reader = std::make_unique<MemoryReader>(std::move(bytes));
        reader->setPosition(base);
        instance = mp3.open(&host, reader.get(), nullptr);
        return static_cast<quellor::MP3Instance*>(instance);
    }

    // Prepares to the end (or a failure); returns the number of calls, at most a bound no stream needs.
    int prepareFully()
    {
        int calls = 1;
        while (mp3.prepareStream(&host, instance, 0, false) == 0 && calls < 100000)
            ++calls;
        return calls;
    }

    const quellor::MP3Instance& index() const { return *static_cast<const quellor::MP3Instance*>(instance); }

    quellor::StreamFormat format()
    {
        quellor::StreamFormat result{};
        mp3.getFormat(instance, &result);
        return result;
    }

    // The packets of one-packet reads from the reader's position to the end: {position, size}.
    std::vector<ReferencePacket> readPackets(std::size_t limit = 100000)
    {
        std::vector<ReferencePacket> packets;
        std::vector<std::uint8_t> buffer(4096);
        while (packets.size() < limit)
        {
            const std::int64_t position = reader->getPosition();
            const int size = mp3.read(instance, buffer.data(), unsigned(buffer.size()), true);
            if (size <= 0)
                break;
            packets.push_back({position, size});
        }
        return packets;
    }

    quellor::MP3Container mp3;
    RecordingHost host;
    std::unique_ptr<MemoryReader> reader;
    void* instance = nullptr;
};
