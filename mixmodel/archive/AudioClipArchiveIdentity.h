#pragma once

// Export key and class versions of the audio clip and its identity records. Include before
// archiving a clip.
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/archive/AutomationArchiveIdentity.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/clip/AudioClip.h"

VANTRELLE_EVENT_ARCHIVE_IDENTITY(AudioClip, audioClip)
BOOST_CLASS_VERSION(LocalContext, archiving::schema::localContext.version)
BOOST_CLASS_VERSION(GlobalContext, archiving::schema::globalContext.version)
BOOST_CLASS_VERSION(FuzzyID, archiving::schema::fuzzyId.version)
