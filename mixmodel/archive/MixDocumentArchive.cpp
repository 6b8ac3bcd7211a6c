// The stored form of the mix document, version 1, and how version 0 (without its origin) loads.
#include "foundation/serialization/ArchiveInstantiation.h"
#include "foundation/serialization/ByteText.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"

using boost::serialization::make_nvp;

template <class Archive>
void MixDocument::serialize(Archive& archive, unsigned version)
{
    archiving::serializeByteText(archive, "DocumentName", DocumentName);
    if (version >= 1)
        archiving::serializeByteText(archive, "DeviceInfo", DeviceInfo);
    archiving::serializeByteText(archive, "Genre", Genre);
    archiving::serializeByteText(archive, "Artist", Artist);
    archive& make_nvp("Tracks", tracks);
    archive& make_nvp("Transitions", transitions);
}

#define VANTRELLE_INSTANTIATE_MIX_DOCUMENT(Archive) template void MixDocument::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_MIX_DOCUMENT)
