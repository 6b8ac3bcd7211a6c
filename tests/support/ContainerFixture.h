#pragma once

#include "tests/support/MemoryReader.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>

// A container plug-in over bytes in memory with a recording host; closes what it opened.
template <typename Container, typename Instance>
class ContainerFixture : public testing::Test
{
protected:
    void TearDown() override { plugin.close(instance); }

    Instance* open(std::vector<std::uint8_t> bytes, quellor::ITag* tags = nullptr)
    {
        reader = std::make_unique<MemoryReader>(std::move(bytes));
        instance = plugin.open(&host, reader.get(), tags);
        return static_cast<Instance*>(instance);
    }

    // Prepares the stream until it is ready or fails; returns the number of calls it took.
    int prepare(bool exact)
    {
        int calls = 1;
        while (plugin.prepareStream(&host, instance, 0, exact) == 0)
            ++calls;
        return calls;
    }

    Container plugin;
    RecordingHost host;
    std::unique_ptr<MemoryReader> reader;
    void* instance = nullptr;
};
