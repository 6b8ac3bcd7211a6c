#pragma once

// Export key and class versions of the automated process. Include before archiving one.
#include "audioengine/archive/EngineArchive.h"
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"

VANTRELLE_EVENT_ARCHIVE_IDENTITY(AutomatedAudioProcess, automatedAudioProcess)
BOOST_CLASS_VERSION(AutomatedAudioProcess::AutomationItem, archiving::schema::automationItem.version)
