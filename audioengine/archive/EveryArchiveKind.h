#pragma once

#include "foundation/serialization/Archives.h"

// Applies INSTANTIATE (a macro taking an archive type) to every archive kind the program reads and
// writes, so that serialize templates defined in a .cpp are compiled once for all of them.
#define VANTRELLE_FOR_EVERY_ARCHIVE_KIND(INSTANTIATE)                                                             \
    INSTANTIATE(boost::archive::xml_oarchive)                                                                     \
    INSTANTIATE(boost::archive::xml_iarchive)                                                                     \
    INSTANTIATE(boost::archive::xml_woarchive)                                                                    \
    INSTANTIATE(boost::archive::xml_wiarchive)                                                                    \
    INSTANTIATE(boost::archive::binary_oarchive)                                                                  \
    INSTANTIATE(boost::archive::binary_iarchive)
