// The stored form of a transition, version 3, and how the older versions load.
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/TransitionArchiveIdentity.h"
#include "mixmodel/transitions/TransitionRenderState.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

// Writes the elements in the order in which load reads them; a new or moved element needs a
// matching change there and a version test for older data.
template <class Archive>
void TransitionAudioProcess::save(Archive& archive, unsigned) const
{
    archive << make_nvp("AudioProcess", base_object<vexolin::audioengine::AudioProcess>(*this));
    archive << make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive << make_nvp("BeatMatch", BeatMatch);
    // The flag belongs to the archive, and load tests it too, so a reduced archive has to be read
    // with the same flag or the elements that follow would be out of step.
    if (!archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        archive << make_nvp("Envelope", points);
    archive << make_nvp("CrossfadeType", CrossfadeType);
}

// Version 0 stores fractions and values as doubles; versions before 3 never matched beats.
template <class Archive>
void TransitionAudioProcess::load(Archive& archive, unsigned version)
{
    archive >> make_nvp("AudioProcess", base_object<vexolin::audioengine::AudioProcess>(*this));
    archive >> make_nvp("PositionedEvent", base_object<PositionedEvent>(*this));
    archive >> make_nvp("BeatMatch", BeatMatch);
    if (!archiving::hasArchiveFlag(archive, archiving::reducedArchive))
    {
        if (version == 0)
        {
            std::vector<std::pair<double, double>> fractions;
            archive >> make_nvp("Envelope", fractions);
            points.clear();
            // Scales a fraction from 0 to 1 onto the unsigned 32-bit range: 1.0 becomes
            // 4294967295, and 0.5 gives 2147483647.5, which the cast cuts to 2147483647.
            for (const auto& [fraction, value] : fractions)
                points.push_back({static_cast<std::uint32_t>(fraction * 4294967295.0), static_cast<float>(value)});
        }
        else
            archive >> make_nvp("Envelope", points);
    }
    if (version >= 2)
    {
        // Versions 0 and 1 have no such element, so the member keeps its value. Otherwise the
        // number goes through the setter instead of straight into the member.
        std::int32_t type = CrossfadeType;
        archive >> make_nvp("CrossfadeType", type);
        setCrossfadeType(type);
    }
    // The stored flag is read above for each version to keep the archive in step, and dropped here
    // for the older ones.
    if (version < 3)
        BeatMatch = false;
}

template <class Archive>
void TransitionAudioProcess::serialize(Archive& archive, unsigned version)
{
    boost::serialization::split_member(archive, *this, version);
}

// The template bodies are visible only in this source file, so each archive type needs its
// instantiation here for other files to link against.
#define VANTRELLE_INSTANTIATE_TRANSITION(Archive)                                                                \
    template void TransitionAudioProcess::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_TRANSITION)

BOOST_CLASS_EXPORT_IMPLEMENT(TransitionAudioProcess)
