#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The overview of one audio file read from its peak file: one byte per group of
// 128 samples holding the group's peak level (0 to 255 for 0 to full scale).
//
// Loads may come from any thread; they run one at a time under the object's own
// lock. The peaks are filled once, before `loaded` is published, and never
// change again, so getAveragePeak reads them without a lock once it has seen
// `loaded`.
class PeakData
{
public:
    // Loads at once; a failed load leaves the object empty and unloaded.
    PeakData(const juce::String& peakFilePath, const juce::String& audioFilePath);

    // True when the peaks are in place (or the audio file is gone: loaded,
    // without peaks). A peak file of another version, empty, cut short, damaged
    // (zlib checksum failing, bytes after the stream) or no longer matching the
    // audio's length is deleted, for the next peak analysis to write again.
    bool load();
    bool isLoaded() const { return loaded.load(std::memory_order_acquire); }

    // The mean peak in [0, 1] over the groups covering numSamples from
    // startSample (at least the group holding startSample); 0 when nothing is
    // loaded or the range leaves the peaks.
    double getAveragePeak(double startSample, int numSamples) const;

private:
    enum class Outcome
    {
        failed,
        invalid,
        loaded
    };
    Outcome readPeakFile();
    bool audioLengthMatches(std::int64_t count) const;

    const juce::File peakFile;
    const juce::File audioFile;
    std::mutex loadLock;
    std::atomic<bool> loaded{false};
    std::vector<std::uint8_t> peaks;
};
