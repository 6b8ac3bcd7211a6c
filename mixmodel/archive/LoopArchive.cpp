// The stored form of the loop tool, version 2, and how the older versions load.
#include "audioengine/archive/ProcessPointerLoading.h"
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/ToolArchive.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

using boost::serialization::make_nvp;

template <class Archive>
void LoopAudioProcess::save(Archive& archive, unsigned) const
{
    serializeBases(archive, *this);
    if (archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    archive << make_nvp("Length", loopLength);
    archive << make_nvp("Iterations", Iterations);
    archive << make_nvp("ReLoop", ReLoop);
    archive << make_nvp("Mode", Mode);
    archive << make_nvp("Parent", Parent);
    archive << make_nvp("Offsets", Offsets);
}

// Version 0 has no offsets and version 1 stores one pair per pass boundary.
template <class Archive>
void LoopAudioProcess::load(Archive& archive, unsigned version)
{
    serializeBases(archive, *this);
    if (archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    archive >> make_nvp("Length", loopLength);
    archive >> make_nvp("Iterations", Iterations);
    archive >> make_nvp("ReLoop", ReLoop);
    archive >> make_nvp("Mode", Mode);
    // A parent stored whole (a standalone snapshot, or a hand-made text) is this loop's to free
    // unless a list takes it.
    vexolin::audioengine::loadProcessKeptUntilListed(archive, "Parent", Parent, loadedParent);
    if (version == 0)
        Offsets.clear();
    else if (version == 1)
    {
        std::vector<std::pair<double, double>> old;
        archive >> make_nvp("Offsets", old);
        convertOldOffsets(old);
    }
    else if (version == 2)
        archive >> make_nvp("Offsets", Offsets);
    else
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "LoopAudioProcess");
    sumOffsets();
    deriveDepthFromParent();
}

template <class Archive>
void LoopAudioProcess::serialize(Archive& archive, unsigned version)
{
    boost::serialization::split_member(archive, *this, version);
}

#define VANTRELLE_INSTANTIATE_LOOP(Archive) template void LoopAudioProcess::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_LOOP)

BOOST_CLASS_EXPORT_IMPLEMENT(LoopAudioProcess)
