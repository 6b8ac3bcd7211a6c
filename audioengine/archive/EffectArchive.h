#pragma once

// Export keys and class versions of the archived effect processes, and how the loader constructs
// them. Include before archiving a process tree that may hold effects.
#include "audioengine/archive/EngineArchive.h"
#include "audioengine/effects/CrushAudioProcess.h"
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/EqAudioProcess.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "audioengine/effects/PeqAudioProcess.h"
#include "audioengine/effects/TransAudioProcess.h"

VANTRELLE_ENGINE_ARCHIVE_IDENTITY(FilterAudioProcess, filterAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(PeqAudioProcess, peqAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(CrushAudioProcess, crushAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(FxAudioProcess, fxAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(EqAudioProcess, eqAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(DelayAudioProcess, delayAudioProcess)
VANTRELLE_ENGINE_ARCHIVE_IDENTITY(TransAudioProcess, transAudioProcess)

namespace vexolin::audioengine
{
// Defined beside the archive forms. The kept reference below makes every program that includes this
// header link them, and with them the export registrations that archiving through base pointers needs.
extern const bool effectArchiveFormsLinked;
__attribute__((used)) static const bool* const linksEffectArchiveForms = &effectArchiveFormsLinked;
} // namespace vexolin::audioengine

namespace boost::serialization
{
// Effects are built under their class names (the reverb and equaliser under a placeholder) until
// their "Name" element is read.
template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::FilterAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::FilterAudioProcess("FilterAudioProcess");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::PeqAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::PeqAudioProcess("PeqAudioProcess");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::CrushAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::CrushAudioProcess("CrushAudioProcess");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::FxAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::FxAudioProcess("noname");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::EqAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::EqAudioProcess("noname", -100.0f, 6.0f);
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::DelayAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::DelayAudioProcess("noname");
}

template <class Archive>
void load_construct_data(Archive&, vexolin::audioengine::TransAudioProcess* p, unsigned)
{
    ::new (p) vexolin::audioengine::TransAudioProcess("noname");
}
} // namespace boost::serialization
