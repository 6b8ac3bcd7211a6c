/*
 * Inflates a peak file into one byte per sample group, checks it against the audio file and
 * averages ranges of it. load takes the lock, readPeakFile sorts what it finds into three
 * outcomes, and load alone acts on them: it publishes the flag, deletes the file or leaves things
 * as they are. A failed load never clears the flag once it is set.
 */
#include "analysis/store/PeakData.h"

#include "analysis/store/CheckedZlibReader.h"
#include "analysis/store/PeakFileFormat.h"
#include "audioengine/plugin_host/AudioPluginManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// The next big-endian 32-bit integer of the stream; nothing when it ends or is damaged.
std::optional<int> readInt(CheckedZlibReader& in)
{
    std::uint8_t bigEndian[4];
    if (!in.read(bigEndian, sizeof bigEndian))
        return std::nullopt;
    return static_cast<int>(juce::ByteOrder::bigEndianInt(bigEndian));
}
} // namespace

PeakData::PeakData(const juce::String& peakFilePath, const juce::String& audioFilePath)
    : peakFile(peakFilePath), audioFile(audioFilePath)
{
    load();
}

bool PeakData::load()
{
    const std::lock_guard<std::mutex> lock(loadLock);
    switch (readPeakFile())
    {
    case Outcome::loaded:
        loaded.store(true, std::memory_order_release);
        return true;
    case Outcome::invalid:
        // readPeakFile has closed its stream by now, so the delete does not run into this object's
        // own open file.
        peakFile.deleteFile();
        return false;
    case Outcome::failed:
        break;
    }
    return false;
}

PeakData::Outcome PeakData::readPeakFile()
{
    if (!peakFile.existsAsFile())
        return Outcome::failed;
    auto fileStream = peakFile.createInputStream();
    if (fileStream == nullptr)
        return Outcome::failed;
    if (!peaks.empty())
        return Outcome::loaded;
    juce::MemoryBlock packed;
    fileStream->readIntoMemoryBlock(packed);
    CheckedZlibReader in(std::move(packed));
    // An empty optional equals no version, so a stream too short for the number counts as invalid.
    if (readInt(in) != peakfile::version)
        return Outcome::invalid;
    if (!audioFile.existsAsFile())
        return Outcome::loaded;
    const std::optional<int> count = readInt(in);
    if (!count || *count <= 0 || !audioLengthMatches(*count))
        return Outcome::invalid;
    // Read aside and published whole, so no caller ever sees part of a file. A stream that goes on,
    // or whose checksum fails, holds peaks that cannot be trusted.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*count));
    if (!in.read(bytes.data(), bytes.size()) || !in.endsHere())
        return Outcome::invalid;
    peaks = std::move(bytes);
    return Outcome::loaded;
}

// A file the host cannot read is given the benefit of the doubt.
bool PeakData::audioLengthMatches(std::int64_t count) const
{
    auto stream = audioFile.createInputStream();
    if (stream == nullptr)
        return false;
    auto track = quellor::AudioPluginManager::getInstance().createReaderFor(stream.release(), false);
    // Whole groups only: 1000 samples give 1000 / 128 = 7, and the 104 left over add no peak.
    const bool matches = track.reader == nullptr || track.reader->lengthInSamples / peakfile::samplesPerPeak == count;
    track.reader.reset();
    return matches;
}

double PeakData::getAveragePeak(double startSample, int numSamples) const
{
    if (!isLoaded())
        return 0.0;
    const auto first = static_cast<std::int64_t>(startSample / peakfile::samplesPerPeak);
    const auto end = static_cast<std::int64_t>((startSample + numSamples) / peakfile::samplesPerPeak);
    // From sample 256 over 300 samples, first is 2 and end is 556 / 128 = 4, so bytes 2 and 3 are
    // averaged. A range inside one group gives end equal to first, and the max still takes that
    // group.
    const auto last = std::max(first + 1, end);
    if (first < 0 || peaks.empty() || last > static_cast<std::int64_t>(peaks.size()))
        return 0.0;
    double sum = 0.0;
    for (auto i = first; i < last; ++i)
        sum += peaks[static_cast<std::size_t>(i)];
    // Dividing by 256 puts a full byte of 255 at about 0.996, just under 1.
    return std::clamp(sum / 256.0 / static_cast<double>(last - first), 0.0, 1.0);
}
