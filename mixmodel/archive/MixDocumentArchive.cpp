// The stored form of the mix document, version 1, and how version 0 (without its origin) loads.
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"

#include <boost/serialization/string.hpp>

using boost::serialization::make_nvp;

// One function serves both directions, so reading and writing cannot differ in order.
template <class Archive>
void MixDocument::serialize(Archive& archive, unsigned version)
{
    archive& make_nvp("DocumentName", DocumentName);
    // Writing uses the current version and so includes this element; reading version 0 leaves the
    // field as it was.
    if (version >= 1)
        archive& make_nvp("DeviceInfo", DeviceInfo);
    archive& make_nvp("Genre", Genre);
    archive& make_nvp("Artist", Artist);
    archive& make_nvp("Tracks", tracks);
    archive& make_nvp("Transitions", transitions);
}

#define VANTRELLE_INSTANTIATE_MIX_DOCUMENT(Archive) template void MixDocument::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_MIX_DOCUMENT)
