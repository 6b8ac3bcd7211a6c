#include "mixeditor/blocks/TrackComponentCreation.h"

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackRows.h"
#include "foundation/logging/Logger.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "musicdb/repository/MusicRepository.h"

#include <exception>
#include <optional>

namespace
{
// Copies the track's identity texts into the clip and, when the track has a tempo, its analysis
// and tempo.
void takeTrackRecord(AudioClip& clip)
{
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr || clip.getLibraryId() == -1 || !clip.isSourceReady())
        return;
    const auto track = readTrackRow(*repository, clip.getLibraryId(), false);
    if (track == nullptr)
        return;
    FuzzyID& identity = clip.getGlobalContext().getFuzzyId();
    identity.setTitle(track->title);
    identity.setArtist(track->artist);
    identity.setAlbum(track->album);
    identity.setGenre(track->genre);
    if (track->bpm == 0.0f)
        return;
    if (const juce::String analysis = getStructuredContentFile(*repository, clip.getLibraryId()); analysis.isNotEmpty())
        clip.setTrackAnalysedData(analysis);
    clip.setBpm(track->bpm);
}

// The item a drag description names first: the root itself, or the "track" element inside it.
const juce::XmlElement* firstDraggedItem(const juce::XmlElement& root)
{
    const juce::XmlElement* child = root.getFirstChildElement();
    return child != nullptr && child->hasTagName("track") ? child : &root;
}

// The item's "localID" (the attribute's name in any letter case) when it is a decimal number.
std::optional<juce::int64> localIdOf(const juce::XmlElement& item)
{
    for (int index = 0; index < item.getNumAttributes(); ++index)
    {
        if (!item.getAttributeName(index).equalsIgnoreCase("localID"))
            continue;
        const juce::String value = item.getAttributeValue(index).trim();
        if (value.isEmpty() || !value.containsOnly("0123456789"))
            return std::nullopt;
        return value.getLargeIntValue();
    }
    return std::nullopt;
}

std::unique_ptr<AudioClip> preparedClipFor(juce::int64 trackId)
{
    auto clip = std::make_unique<AudioClip>("AudioClip");
    clip->getLocalContext().setLibraryId(trackId);
    try
    {
        // A track the library lacks, or whose file is gone, prepares as a silent clip: no block for it.
        if (clip->prepare(vexolin::audioengine::getEngineBlockSize(), true) && clip->isSourceReady())
            return clip;
    }
    catch (const std::exception& error)
    {
        logWarning("The dragged track " + juce::String(trackId) + " cannot be placed: " + error.what());
    }
    return nullptr;
}
} // namespace

std::unique_ptr<TrackComponent> createTrackComponent(ChannelLayoutComponent* layout, AudioClip* clip,
                                                     bool withEnvelopes)
{
    takeTrackRecord(*clip);
    auto block = std::make_unique<TrackComponent>(layout, clip, withEnvelopes);
    clip->setPlayStatusListener(layout);
    return block;
}

std::unique_ptr<TrackComponent> createTrackComponentFromDescription(ChannelLayoutComponent* layout,
                                                                    const juce::String& description)
{
    const auto root = juce::parseXML(description);
    if (root == nullptr)
        return nullptr;
    const auto trackId = localIdOf(*firstDraggedItem(*root));
    if (!trackId)
        return nullptr;
    std::unique_ptr<AudioClip> clip = preparedClipFor(*trackId);
    if (clip == nullptr)
        return nullptr;
    return createTrackComponent(layout, clip.release(), true);
}
