// The archive forms of the filter, peaking band, crush, reverb and equaliser effects, instantiated
// for every archive kind of the program.
#include "audioengine/archive/EffectArchive.h"

#include "foundation/serialization/ArchiveFlags.h"
#include "foundation/serialization/ArchiveInstantiation.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

namespace vexolin::audioengine
{
const bool effectArchiveFormsLinked = true;

// The knob effects and the equaliser store their process base only: their settings live in the
// automation around them.
template <class Archive>
void FilterAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
}

template <class Archive>
void PeqAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
}

template <class Archive>
void CrushAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
}

template <class Archive>
void EqAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
}

// The reduced text of the publication check leaves the switch out.
template <class Archive>
void FxAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
    if (archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    bool isOn = active;
    archive& make_nvp("Active", isOn);
    active = isOn;
}

#define VANTRELLE_INSTANTIATE_EFFECTS_FOR_ARCHIVE(Archive)                                                       \
    template void FilterAudioProcess::serialize(Archive&, unsigned);                                             \
    template void PeqAudioProcess::serialize(Archive&, unsigned);                                                \
    template void CrushAudioProcess::serialize(Archive&, unsigned);                                              \
    template void EqAudioProcess::serialize(Archive&, unsigned);                                                 \
    template void FxAudioProcess::serialize(Archive&, unsigned);

VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_EFFECTS_FOR_ARCHIVE)
} // namespace vexolin::audioengine

BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FilterAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::PeqAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::CrushAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FxAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::EqAudioProcess)
