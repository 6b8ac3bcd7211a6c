#pragma once

#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

// Turns a file that ALSA's file device writes into a named pipe read at a fixed number of bytes a
// second, so that the sound card plays in real time instead of as fast as the null device takes
// samples. Made before the output starts; reading ends when it is destroyed. With a copy file, what
// was read is written there too, for sox to judge what was played.
class PacedFifoReader
{
public:
    PacedFifoReader(const juce::File& file, double bytesPerSecond, const juce::File& copy = {}) : rate(bytesPerSecond)
    {
        if (copy != juce::File())
        {
            copy.deleteFile();
            kept = copy.createOutputStream();
        }
        file.deleteFile();
        made = runToolQuietly("mkfifo", {file.getFullPathName().toStdString()});
        // Open without waiting for the writer, so that the device's open (which waits for a reader) returns.
        descriptor = made ? ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK) : -1;
        if (descriptor >= 0)
            reader = std::thread([this] { read(); });
    }
    ~PacedFifoReader()
    {
        stopping = true;
        if (reader.joinable())
            reader.join();
        if (descriptor >= 0)
            ::close(descriptor);
    }

    bool isReading() const { return descriptor >= 0; }
    // How many bytes the copy holds so far.
    juce::int64 copiedBytes() const { return keptBytes.load(); }

private:
    void read()
    {
        const auto start = std::chrono::steady_clock::now();
        double total = 0.0;
        char buffer[4096];
        while (!stopping)
        {
            const double allowed = rate * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const ssize_t got = total < allowed ? ::read(descriptor, buffer, sizeof buffer) : 0;
            if (got > 0)
            {
                total += static_cast<double>(got);
                if (kept != nullptr)
                {
                    kept->write(buffer, static_cast<std::size_t>(got));
                    kept->flush();
                    keptBytes.store(kept->getPosition());
                }
            }
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const double rate;
    bool made = false;
    int descriptor = -1;
    std::unique_ptr<juce::FileOutputStream> kept;
    std::atomic<juce::int64> keptBytes{0};
    std::atomic<bool> stopping{false};
    std::thread reader;
};
