/*
 * Implements the in-memory side of a mix: access to its texts, walks over its clips and
 * transitions, and deep copying. The texts rest in their stored byte form and are converted in the
 * getters and setters, while decodeStoredTexts overwrites the fields themselves. The length and
 * the shift after loading are both derived from the clips alone; the shift is then applied to the
 * transitions too. Each walk holds the lock of the container it visits, one container at a time.
 */
#include "mixmodel/document/MixDocument.h"

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/ForEachChild.h"
#include "foundation/serialization/Archives.h"
#include "foundation/serialization/ByteText.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/events/PositionedEvent.h"
#include "musicdb/import/TrackFileRefs.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessContainer;

namespace
{
using vexolin::audioengine::forEachChild;

// Visits the positioned events of one container in order, holding its lock for the whole walk.
template <class Visit>
void forEachEvent(AudioProcessContainer& container, Visit visit)
{
    forEachChild(container, [&](AudioProcess& process) {
        if (auto* event = dynamic_cast<PositionedEvent*>(&process))
            visit(*event);
    });
}
} // namespace

MixDocument::MixDocument(const juce::String& deviceInfo) : DeviceInfo(archiving::toByteText(deviceInfo)) {}

MixDocument::~MixDocument() = default;

juce::String MixDocument::saveAsXmlFile(const juce::String& path)
{
    return saveXmlTextFile(path, false);
}

juce::String MixDocument::saveAsStructuredXmlFile(const juce::String& path)
{
    return saveXmlTextFile(path, true);
}

juce::String MixDocument::getStoredName()
{
    return juce::String(DocumentName.c_str());
}

juce::String MixDocument::getEmptyText()
{
    return {};
}

void MixDocument::doNothing(void*) {}

// Only clips count: a mix that holds nothing but transitions is empty.
bool MixDocument::isEmpty()
{
    return tracks.getProcessCount() == 0;
}

juce::String MixDocument::getDocumentName() const
{
    return archiving::fromByteText(DocumentName);
}

juce::String MixDocument::getGenre() const
{
    return archiving::fromByteText(Genre);
}

juce::String MixDocument::getArtist() const
{
    return archiving::fromByteText(Artist);
}

void MixDocument::setDocumentName(const juce::String& name)
{
    DocumentName = archiving::toByteText(name);
}

void MixDocument::decodeStoredTexts()
{
    for (std::wstring* text : {&DocumentName, &Genre, &Artist})
        *text = archiving::fromByteText(*text).toWideCharPointer();
}

int MixDocument::getLengthInSeconds()
{
    double latestEnd = 0.0;
    forEachEvent(tracks, [&latestEnd](PositionedEvent& clip) { latestEnd = std::max(latestEnd, clip.getVisibleEnd()); });
    // Positions are in samples, and the cast drops the fraction: an end at 463050 with a rate of
    // 44100 is 10.5 seconds and gives 10.
    return static_cast<int>(latestEnd / vexolin::audioengine::getEngineSampleRate());
}

bool MixDocument::prepareProcesses(int blockSize, bool realtime)
{
    bool allPrepared = true;
    // The call stands before the && so that an earlier failure cannot short-circuit it.
    const auto prepare = [&](AudioProcess& process) { allPrepared = process.prepare(blockSize, realtime) && allPrepared; };
    forEachChild(tracks, prepare);
    forEachChild(transitions, prepare);
    return allPrepared;
}

bool MixDocument::resolveGlobalTrackIds()
{
    // Held across the indexed walk, so the list cannot change between two getProcess calls.
    const std::lock_guard guard(tracks.getLock());
    AudioProcess* process = nullptr;
    for (int index = 0; tracks.getProcess(index, &process); ++index)
    {
        // The first process that is no audio clip, or whose track or global id cannot be found,
        // ends the walk; clips before it keep the ids already set.
        auto* clip = dynamic_cast<AudioClip*>(process);
        TrackFileRef track;
        if (clip == nullptr || !getTrackFileRef(clip->getLocalContext().getLibraryId(), track) || track.globalId.isEmpty())
            return false;
        clip->getGlobalContext().setZembraId(track.globalId);
    }
    return true;
}

void MixDocument::fixUpAfterLoad()
{
    // Stays unset without clips, which tells that case from a mix already starting at 0;
    // transitions are then left where they are.
    std::optional<double> earliestStart;
    forEachEvent(tracks, [&earliestStart](PositionedEvent& clip) {
        earliestStart = std::min(earliestStart.value_or(clip.getVisibleStart()), clip.getVisibleStart());
    });
    if (!earliestStart)
        return;
    // Clips at 500 and 800 with a transition at 700 become 0 and 300 with the transition at 200.
    // An earliest start of -200 moves everything later by 200.
    const auto moveEarlier = [shift = *earliestStart](PositionedEvent& event) {
        event.setStart(event.getVisibleStart() - shift, false, false, false);
    };
    forEachEvent(tracks, moveEarlier);
    forEachEvent(transitions, moveEarlier);
}

std::unique_ptr<MixDocument> MixDocument::clone()
{
    std::stringstream snapshot;
    {
        // The writer's scope ends before reading starts, so anything it writes on destruction is
        // in the snapshot.
        auto writer = archiving::openBinaryWriter(snapshot, archiving::noArchiveFlags);
        writer << boost::serialization::make_nvp("MixDocument", std::as_const(*this));
    }
    auto copy = std::make_unique<MixDocument>(juce::String());
    auto reader = archiving::openBinaryReader(snapshot, archiving::noArchiveFlags);
    reader >> boost::serialization::make_nvp("MixDocument", *copy);
    return copy;
}
