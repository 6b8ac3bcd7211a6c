// The preview markers of the channel layout.
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"

#include <algorithm>
#include <cmath>

namespace
{
// Shares of the mix length: with a length of 1000 the markers go to 200 and 800.
constexpr double firstMarkerShare = 0.2;
constexpr double secondMarkerShare = 0.8;
constexpr double minimumLoopLength = 200.0;

void moveMarker(MarkerBlock& marker, double position)
{
    marker.event->setStart(position, false, false, true);
}
} // namespace

// The flag is kept apart from the markers, so it can be set before they exist;
// createPreviewMarkers applies it. The stream loops exactly while the markers are shown.
void ChannelLayoutComponent::setPreviewMarkersShown(bool shown)
{
    previewMarkersShown = shown;
    for (auto& marker : previewMarkers)
        marker.block->setVisible(shown);
    if (PositionAudioProcess* stream = sequencer != nullptr ? sequencer->getStreamProcess() : nullptr)
        stream->setLoopEnabled(shown);
}

// Appends a pair on each call, so an existing pair has to be removed first. The other methods
// index the markers as 0 and 1 and check only for an empty list.
void ChannelLayoutComponent::createPreviewMarkers()
{
    for (const bool isStart : {true, false})
    {
        MarkerBlock marker = createMarkerComponent(this, isStart);
        // Added without being made visible; setPreviewMarkersShown below decides that for both.
        getLane(1)->addChildComponent(*marker.block);
        marker.block->setAlwaysOnTop(true);
        previewMarkers.push_back(std::move(marker));
    }
    setPreviewMarkersShown(previewMarkersShown);
    updatePreviewMarkers();
}

void ChannelLayoutComponent::removePreviewMarkers()
{
    // The next pair starts out unplaced and takes the default shares again.
    previewMarkersPlaced = false;
    for (auto& marker : previewMarkers)
    {
        if (auto* lane = marker.block->getParentComponent())
            lane->removeChildComponent(marker.block.get());
        marker.block.reset(); // the block lets go of its event first
        marker.event.reset();
    }
    previewMarkers.clear();
}

// Until the markers count as placed, each call puts them back at their shares, so they follow a
// changing length. Afterwards only a marker beyond the end is moved; one exactly at the end stays.
void ChannelLayoutComponent::placePreviewMarkers()
{
    if (previewMarkers.empty())
        return;
    const double length = getCachedLength();
    if (!previewMarkersPlaced)
    {
        moveMarker(previewMarkers[0], firstMarkerShare * length);
        moveMarker(previewMarkers[1], secondMarkerShare * length);
        updatePreviewMarkers();
        return;
    }
    if (length == 0.0)
        previewMarkersPlaced = false; // placed again with the next length
    bool moved = false;
    if (previewMarkers[0].event->getStart() > length)
    {
        moveMarker(previewMarkers[0], firstMarkerShare * length);
        moved = true;
    }
    if (previewMarkers[1].event->getStart() > length)
    {
        moveMarker(previewMarkers[1], secondMarkerShare * length);
        moved = true;
    }
    // A moved marker can land before the other. With length 1000 and markers at 900 and 1500, the
    // second goes to 800, and the update must swap them.
    if (moved)
        updatePreviewMarkers();
}

// Sorts the pair by start and then hands out the roles anew, so a marker dragged past its partner
// becomes the other end of the loop. Run it after every move of a marker.
void ChannelLayoutComponent::updatePreviewMarkers()
{
    if (previewMarkers.empty())
        return;
    std::stable_sort(previewMarkers.begin(), previewMarkers.end(), [](const MarkerBlock& a, const MarkerBlock& b) {
        return a.event->getStart() < b.event->getStart();
    });
    if (PositionAudioProcess* stream = sequencer != nullptr ? sequencer->getStreamProcess() : nullptr)
    {
        // The fraction is dropped: a start of 1234.9 becomes 1234.
        stream->setLoopStart(int(std::trunc(previewMarkers[0].event->getStart())), minimumLoopLength);
        stream->setLoopEnd(int(std::trunc(previewMarkers[1].event->getStart())), minimumLoopLength);
    }
    previewMarkers[0].block->setStartFlag(true);
    previewMarkers[1].block->setStartFlag(false);
}

// The pointers are borrowed and end with removePreviewMarkers.
std::vector<MarkerComponent*> ChannelLayoutComponent::getPreviewMarkers() const
{
    std::vector<MarkerComponent*> blocks;
    for (const auto& marker : previewMarkers)
        blocks.push_back(marker.block.get());
    return blocks;
}

juce::String ChannelLayoutComponent::createPreviewMarkersXml()
{
    juce::XmlElement root("tracks");
    for (const auto& marker : previewMarkers)
    {
        // Unplaced markers are written as -1, which restorePreviewMarkersXml skips, so they take
        // their default shares after loading.
        const auto position = previewMarkersPlaced ? juce::int64(std::trunc(marker.event->getStart())) : juce::int64(-1);
        root.createNewChildElement("previewmarkers")->setAttribute("position", juce::String(position));
    }
    return root.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The markers must exist already, since positions are matched to them by order. Surplus elements
// are ignored, and text that doesn't parse leaves the markers in place.
void ChannelLayoutComponent::restorePreviewMarkersXml(const juce::String& text)
{
    if (text.isEmpty())
        return;
    if (const auto root = juce::parseXML(text))
    {
        size_t index = 0;
        for (const auto* child : root->getChildIterator())
        {
            if (index >= previewMarkers.size())
                break;
            // Reads the first attribute whatever its name; an element without one counts as
            // unplaced.
            const double position = child->getNumAttributes() > 0 ? child->getAttributeValue(0).getDoubleValue() : -1.0;
            if (position >= 0.0)
            {
                moveMarker(previewMarkers[index], position);
                previewMarkersPlaced = true;
            }
            // Counts skipped elements too, so the second element still belongs to the second
            // marker.
            ++index;
        }
    }
    updatePreviewMarkers();
}
