// The stored form of an audio clip, version 2, and how the older versions load.
#include "foundation/serialization/ArchiveInstantiation.h"
#include "foundation/serialization/ByteText.h"
#include "mixmodel/archive/AudioClipArchiveIdentity.h"
#include "mixmodel/archive/EventStreams.h"
#include "mixmodel/automation/PointBlockText.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <bit>

using archiving::hasArchiveFlag;
using boost::serialization::base_object;
using boost::serialization::make_nvp;

namespace
{
// The key points' text: a point block of (position, cents, tag) per point.
std::string keyPointsToText(const AudioClip::SpeedMap& points)
{
    // Three fields per point, flattened in sequence. The casts keep the bit patterns, so negative
    // positions and exact speeds survive: a speed of 1.0 is stored as 0x3F800000.
    std::vector<std::uint32_t> fields;
    for (const AudioClip::speed_entry& point : points)
    {
        fields.push_back(static_cast<std::uint32_t>(point.position));
        fields.push_back(std::bit_cast<std::uint32_t>(point.speed));
        fields.push_back(static_cast<std::uint32_t>(point.tag));
    }
    return fieldsToBlockText(fields, 3);
}

// Throws std::runtime_error for a text that does not hold the points it counts.
AudioClip::SpeedMap keyPointsFromText(const std::string& text)
{
    const std::vector<std::uint32_t> fields = fieldsFromBlockText(text, 3);
    AudioClip::SpeedMap points;
    // Each step of three rebuilds one point, so six fields give two points. The field order must
    // match keyPointsToText.
    for (std::size_t i = 0; i < fields.size(); i += 3)
        points.push_back({static_cast<std::int32_t>(fields[i]), std::bit_cast<float>(fields[i + 1]),
                          static_cast<std::int32_t>(fields[i + 2])});
    return points;
}
} // namespace

template <class Archive>
void LocalContext::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("libraryID", libraryID);
}

template <class Archive>
void FuzzyID::serialize(Archive& archive, unsigned)
{
    archiving::serializeByteText(archive, "artist", artist);
    archiving::serializeByteText(archive, "album", album);
    archiving::serializeByteText(archive, "title", title);
    archiving::serializeByteText(archive, "genre", genre);
}

template <class Archive>
void GlobalContext::serialize(Archive& archive, unsigned)
{
    archiving::serializeByteText(archive, "zembraId", zembraId);
    archive& make_nvp("otherIds", otherIds);
    archive& make_nvp("fuzzyId", fuzzyId);
}

// The tag is not stored, so whoever loads entries this way has to set it, as AudioClip::load does.
template <class Archive>
void AudioClip::speed_entry::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("position", position);
    archive& make_nvp("speed", speed);
}

template <class Archive>
void AudioClip::speed_entry_lite::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("relativeGlobalPosition", relativeGlobalPosition);
    archive& make_nvp("startSpeed", startSpeed);
}

// The order of elements is the format, and load must read them in the same order. The reduced form
// leaves out the processing chain, file path, tempo, channel and envelopes; load has no branch for
// it, so it serves for writing only.
template <class Archive>
void AudioClip::save(Archive& archive, unsigned) const
{
    const bool reduced = hasArchiveFlag(archive, archiving::reducedArchive);
    // Load tests the same withoutProcessingChain flag, so a reader must be opened with the setting
    // the writer had.
    if (!reduced && !hasArchiveFlag(archive, archiving::withoutProcessingChain))
        archive << make_nvp("StreamedAudioProcess", base_object<vexolin::audioengine::StreamedAudioProcess>(*this));
    archive << make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive << make_nvp("LocalContext", localContext);
    archive << make_nvp("GlobalContext", globalContext);
    if (!reduced)
    {
        archiving::saveByteText(archive, "FilePath", filePath);
        archive << make_nvp("Bpm", Bpm);
        archive << make_nvp("Channel", Channel);
    }
    archive << make_nvp("Offset", Offset);
    archive << make_nvp("NonInterpolated", NonInterpolated);
    if (reduced)
        return;
    archive << make_nvp("PitchEnvelope", timelineSpeedMap);
    if (hasArchiveFlag(archive, archiving::structuredEnvelopes))
        archive << make_nvp("KeyEnvelope", keyPoints);
    else
    {
        const std::string text = keyPointsToText(keyPoints);
        archive << make_nvp("KeyEnvelope", text);
    }
    // Stored as an object and not through its pointer, so the automation must exist here, and load
    // creates one before reading into it.
    archive << make_nvp("VolumeEnvelope", *volumeAutomation);
}

// Version 0 stores a lite speed map; version 1 has no key points, which follow its speed map.
template <class Archive>
void AudioClip::load(Archive& archive, unsigned version)
{
    // A fresh automation replaces any earlier one, so nothing of a reused clip's old volume
    // envelope remains.
    volumeAutomation = std::make_unique<AutomatedAudioProcess>("noname");
    if (!hasArchiveFlag(archive, archiving::withoutProcessingChain))
        archive >> make_nvp("StreamedAudioProcess", base_object<vexolin::audioengine::StreamedAudioProcess>(*this));
    archive >> make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive >> make_nvp("LocalContext", localContext);
    archive >> make_nvp("GlobalContext", globalContext);
    archiving::loadByteText(archive, "FilePath", filePath);
    // Read into a local so that the tempo goes through setBpm instead of straight into the field.
    double bpm = Bpm;
    archive >> make_nvp("Bpm", bpm);
    setBpm(static_cast<float>(bpm));
    archive >> make_nvp("Channel", Channel);
    archive >> make_nvp("Offset", Offset);
    if (version == 0)
    {
        // Version 0 has no NonInterpolated element, so the flag gets a fixed value and the step
        // conversion below is skipped.
        NonInterpolated = false;
        std::vector<speed_entry_lite> lite;
        archive >> make_nvp("PitchEnvelope", lite);
        timelineSpeedMap.clear();
        for (const speed_entry_lite& entry : lite)
            timelineSpeedMap.push_back({static_cast<std::int32_t>(entry.relativeGlobalPosition), entry.startSpeed, 1});
    }
    else
    {
        archive >> make_nvp("NonInterpolated", NonInterpolated);
        archive >> make_nvp("PitchEnvelope", timelineSpeedMap);
        // The archive holds no tags for these entries; 1 is also what the version 0 branch
        // assigns.
        for (speed_entry& entry : timelineSpeedMap)
            entry.tag = 1;
    }
    // Runs on the speed map of every version before the steps below convert it or derive from it.
    raiseStoredSpeeds();
    // Versions 0 and 1 read no key points, so a reused clip must not keep its old ones.
    keyPoints.clear();
    if (version >= 2)
    {
        std::string text;
        archive >> make_nvp("KeyEnvelope", text);
        keyPoints = keyPointsFromText(text);
    }
    // Comes before the key points are derived, so that a version 1 clip derives them from the
    // converted map.
    if (NonInterpolated)
        convertStepMapsToRamps();
    if (version < 2)
        deriveKeyPointsFromSpeedMap();
    // Follows the last change to the timeline map, from which the source map is built.
    rebuildSourceSpeedMapFromTimeline();
    archive >> make_nvp("VolumeEnvelope", *volumeAutomation);
    // Waits until the volume automation has been read completely.
    attachChildren();
}

template <class Archive>
void AudioClip::serialize(Archive& archive, unsigned version)
{
    boost::serialization::split_member(archive, *this, version);
}

void AudioClip::writeToStream(std::iostream& stream, unsigned flags)
{
    writeEventToStream(stream, flags, "audioClip", *this);
}

// Listeners are notified and the maps committed only after a complete read. On failure the clip
// may be partly changed, and no message is sent from here.
bool AudioClip::readFromStream(std::iostream& stream, unsigned flags)
{
    if (!readEventFromStream(stream, flags, "audioClip", *this))
        return false;
    sendSynchronousChangeMessage();
    commitSpeedMap();
    commitKeyEnvelope();
    return true;
}

// The templates are defined in this source file, so each archive kind needs an explicit
// instantiation here, or other code that archives a clip would fail to link.
#define VANTRELLE_INSTANTIATE_AUDIO_CLIP(Archive) template void AudioClip::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_AUDIO_CLIP)

BOOST_CLASS_EXPORT_IMPLEMENT(AudioClip)
