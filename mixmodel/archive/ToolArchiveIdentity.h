#pragma once

// Export keys and class versions of the clip tools. Include before archiving tools.
#include "audioengine/archive/EngineArchive.h"
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/tools/IgnoreAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"

VANTRELLE_EVENT_ARCHIVE_IDENTITY(LoopAudioProcess, loopAudioProcess)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(IgnoreAudioProcess, ignoreAudioProcess)
VANTRELLE_EVENT_ARCHIVE_IDENTITY(ReversalAudioProcess, reversalAudioProcess)
