// The clip's beats: the beat list from the track's analysis and the tempo and beat index at a
// source position.
#include "analysis/store/TrackAnalysedData.h"
#include "audioengine/stretch/TimeStretch.h"
#include "mixmodel/clip/AudioClip.h"

#include <algorithm>
#include <optional>

namespace
{
// The beats of the analysis text's beat data, positions still in file samples: base-64 text of a
// zlib stream of an XML document with one "beat" element per beat. Nothing when the data holds no
// XML document.
std::optional<std::vector<AudioClip::beat_entry>> decodeBeats(const std::string& beatLocations,
                                                              double sampleRateRatio)
{
    juce::MemoryBlock compressed;
    compressed.fromBase64Encoding(juce::String(beatLocations));
    juce::MemoryInputStream packed(compressed, false);
    juce::GZIPDecompressorInputStream unpacked(packed);
    const std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(unpacked.readEntireStreamAsString());
    if (root == nullptr)
        return std::nullopt;
    std::vector<AudioClip::beat_entry> beats;
    for (const juce::XmlElement* beat : root->getChildWithTagNameIterator("beat"))
    {
        const auto filePosition = static_cast<std::uint32_t>(beat->getStringAttribute("pos").getLargeIntValue());
        beats.push_back({static_cast<std::int32_t>(filePosition / sampleRateRatio),
                         static_cast<float>(beat->getDoubleAttribute("bpm"))});
    }
    return beats;
}
} // namespace

bool AudioClip::setTrackAnalysedData(const juce::String& text)
{
    if (text.isEmpty())
    {
        beatList.clear();
        return true;
    }
    TrackAnalysedData analysis;
    analysis.loadFromXml(text);
    normalizeFactor = analysis.getNormalizeFactor();
    analysisLoaded = true;
    std::optional<std::vector<beat_entry>> beats = decodeBeats(analysis.getRealBeatLocations(), sampleRateRatio);
    if (!beats)
        return false;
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
