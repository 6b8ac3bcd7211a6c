#pragma once

// The class version of the mix document, and the identities of everything its containers hold.
// Include before archiving a document.
#include "foundation/serialization/ClassSchema.h"
#include "mixmodel/archive/AutomationArchiveIdentity.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"
#include "mixmodel/archive/TransitionArchiveIdentity.h"
#include "mixmodel/document/MixDocument.h"

#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(MixDocument, archiving::schema::mixDocument.version)
