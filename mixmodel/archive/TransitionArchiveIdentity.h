#pragma once

// Export key and class version of the transition. Include before archiving transitions.
#include "audioengine/archive/EngineArchive.h"
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

VANTRELLE_EVENT_ARCHIVE_IDENTITY(TransitionAudioProcess, transitionAudioProcess)
