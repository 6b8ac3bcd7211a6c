// The archive forms of the filter, peaking band, crush, reverb, equaliser, delay and trans-gate
// effects, instantiated
// for every archive kind of the program.
#include "audioengine/archive/EffectArchive.h"

#include "foundation/serialization/ArchiveFlags.h"
#include "foundation/serialization/ArchiveInstantiation.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <bit>
#include <cstdint>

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

namespace
{
// The switch is read back into the atomic flag of the serial interface.
template <class Archive>
void serializeActive(Archive& archive, SerialAudioInterface& serial)
{
    bool isOn = serial.isActive();
    archive& make_nvp("Active", isOn);
    serial.setActive(isOn);
}
} // namespace

// The reduced text of the publication check leaves the switch out.
template <class Archive>
void FxAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
    if (archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    serializeActive(archive, *this);
}

// "Type" packs the tempo's float pattern, its two lowest bits cleared, with the mode; an archive
// value of 1 ... 3 is a mode alone.
template <class Archive>
void DelayAudioProcess::serialize(Archive& archive, unsigned version)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
    if (Archive::is_saving::value && archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    std::int32_t type = (std::bit_cast<std::int32_t>(tempo) & ~3) | mode;
    archive& make_nvp("Type", type);
    if constexpr (Archive::is_loading::value)
    {
        if (type > 3)
            tempo = std::bit_cast<float>(type);
        mode = type > 3 ? (type & 3) : type;
    }
    serializeActive(archive, *this);
    if (version >= 1)
        archive& make_nvp("SyncAgainstBeat", syncAgainstBeat);
}

template <class Archive>
void TransAudioProcess::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("AudioProcess", base_object<AudioProcess>(*this));
    if (Archive::is_saving::value && archiving::hasArchiveFlag(archive, archiving::reducedArchive))
        return;
    archive& make_nvp("StartBPM", startBpm);
    serializeActive(archive, *this);
}

#define VANTRELLE_INSTANTIATE_EFFECTS_FOR_ARCHIVE(Archive)                                                       \
    template void FilterAudioProcess::serialize(Archive&, unsigned);                                             \
    template void PeqAudioProcess::serialize(Archive&, unsigned);                                                \
    template void CrushAudioProcess::serialize(Archive&, unsigned);                                              \
    template void EqAudioProcess::serialize(Archive&, unsigned);                                                 \
    template void FxAudioProcess::serialize(Archive&, unsigned);                                                 \
    template void DelayAudioProcess::serialize(Archive&, unsigned);                                              \
    template void TransAudioProcess::serialize(Archive&, unsigned);

VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_EFFECTS_FOR_ARCHIVE)
} // namespace vexolin::audioengine

BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FilterAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::PeqAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::CrushAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FxAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::EqAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::DelayAudioProcess)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::TransAudioProcess)
