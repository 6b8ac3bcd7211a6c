// The clip's beats: the beat list from the track's analysis and the tempo and beat index at a
// source position.
#include "analysis/store/TrackAnalysedData.h"
#include "audioengine/stretch/TimeStretch.h"
#include "foundation/logging/Logger.h"
#include "foundation/text/Base64Text.h"
#include "foundation/text/BoundedXml.h"
#include "mixmodel/clip/AudioClip.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace
{
// Far above the XML of any track's beats (some 30 bytes a beat): a zlib stream that inflates further
// is not a beat grid.
constexpr int maxBeatXmlBytes = 64 << 20;

// A beat's position in engine samples, when it lies where the engine's 32-bit sample positions
// reach and not before the beat read last (the tempo lookups search the list in order).
std::optional<std::int32_t> enginePosition(const juce::XmlElement& beat, double sampleRateRatio,
                                           const std::vector<AudioClip::beat_entry>& before)
{
    const auto filePosition = static_cast<std::uint32_t>(beat.getStringAttribute("pos").getLargeIntValue());
    const double position = filePosition / sampleRateRatio;
    if (!(position >= 0.0 && position <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    const auto engine = static_cast<std::int32_t>(position);
    if (!before.empty() && engine < before.back().position)
        return std::nullopt;
    return engine;
}

// The beats of the analysis text's beat data, positions in engine samples: base-64 text of a zlib
// stream of an XML document with one "beat" element per beat. Beats outside the engine's positions
// or out of order are passed over and counted in `refused`. Nothing, with `error` set, when the data
// holds no such document.
std::optional<std::vector<AudioClip::beat_entry>> decodeBeats(const std::string& beatLocations, double sampleRateRatio,
                                                              int& refused, juce::String& error)
{
    juce::MemoryBlock compressed;
    if (!text::decodeBase64Text(beatLocations, compressed, error))
        return std::nullopt;
    juce::MemoryInputStream packed(compressed, false);
    juce::GZIPDecompressorInputStream unpacked(packed);
    juce::MemoryOutputStream xml;
    if (xml.writeFromInputStream(unpacked, maxBeatXmlBytes + 1) > maxBeatXmlBytes)
    {
        error = "beat XML larger than " + juce::String(maxBeatXmlBytes) + " bytes";
        return std::nullopt;
    }
    const std::unique_ptr<juce::XmlElement> root = text::parseBoundedXml(xml.toString(), error);
    if (root == nullptr)
        return std::nullopt;
    std::vector<AudioClip::beat_entry> beats;
    for (const juce::XmlElement* beat : root->getChildWithTagNameIterator("beat"))
    {
        if (const std::optional<std::int32_t> position = enginePosition(*beat, sampleRateRatio, beats))
            beats.push_back({*position, static_cast<float>(beat->getDoubleAttribute("bpm"))});
        else
            ++refused;
    }
    return beats;
}
} // namespace

void AudioClip::setNormalizeFactor(float factor)
{
    normalizeFactor = factor;
    analysisLoaded = true;
}

bool AudioClip::setTrackAnalysedData(const juce::String& text)
{
    if (text.isEmpty())
    {
        beatList.clear();
        return true;
    }
    TrackAnalysedData analysis;
    analysis.loadFromXml(text);
    setNormalizeFactor(analysis.getNormalizeFactor());
    int refused = 0;
    juce::String error;
    std::optional<std::vector<beat_entry>> beats =
        decodeBeats(analysis.getRealBeatLocations(), sampleRateRatio, refused, error);
    if (!beats)
    {
        logWarning("Beat grid of " + getFilePath() + " not read: " + error);
        return false;
    }
    if (refused > 0)
        logWarning("Beat grid of " + getFilePath() + ": " + juce::String(refused) + " beats outside the track passed over");
    beatList = std::move(*beats);
    if (timeStretch)
        timeStretch->rebuildBeatGrid();
    return true;
}

AudioClip::BeatInfo AudioClip::beatInfo(double position, bool interpolate, int& indexOut) const
{
    BeatInfo info{static_cast<float>(Bpm), -1, -1};
    if (beatList.empty())
        return info;
    const auto after = std::upper_bound(beatList.begin(), beatList.end(), position,
                                        [](double p, const beat_entry& beat) { return p < beat.position; });
    const auto c = static_cast<std::size_t>(after - beatList.begin());
    if (c > 0)
        info.previousBeat = beatList[c - 1].position;
    if (c == beatList.size())
    {
        info.tempo = beatList.back().bpm;
        return info;
    }
    info.nextBeat = beatList[c].position;
    indexOut = static_cast<int>(c);
    if (c == 0)
        return info;
    const float before = beatList[c - 1].bpm;
    if (!interpolate)
    {
        info.tempo = before;
        return info;
    }
    const double span = info.nextBeat - info.previousBeat;
    info.tempo = static_cast<float>((beatList[c].bpm * (position - info.previousBeat) +
                                     before * (info.nextBeat - position)) / span);
    return info;
}

float AudioClip::getTempoAt(double position)
{
    int unusedIndex = -1;
    return beatInfo(static_cast<double>(static_cast<std::int64_t>(position)), true, unusedIndex).tempo;
}

bool AudioClip::beatIndexAt(double position, int* index)
{
    *index = -1;
    const int output = static_cast<int>(position);
    const std::int32_t source = mapOutputToSource(output);
    const auto after = std::upper_bound(beatList.begin(), beatList.end(), source,
                                        [](std::int32_t s, const beat_entry& beat) { return s < beat.position; });
    const auto i = static_cast<std::size_t>(after - beatList.begin());
    if (i == beatList.size())
        return true;
    *index = (i > 0 && beatList[i - 1].position == source) ? static_cast<int>(i - 1) : static_cast<int>(i);
    return true;
}
