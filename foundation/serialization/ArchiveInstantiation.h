#pragma once

#include "foundation/serialization/Archives.h"

// Runs INSTANTIATE(Archive) for each of the six archive classes of the program, for the explicit
// instantiations of serialize code that lives in a .cpp file.
#define VANTRELLE_FOR_EVERY_ARCHIVE(INSTANTIATE)                                                                 \
    INSTANTIATE(boost::archive::xml_oarchive)                                                                    \
    INSTANTIATE(boost::archive::xml_iarchive)                                                                    \
    INSTANTIATE(boost::archive::xml_woarchive)                                                                   \
    INSTANTIATE(boost::archive::xml_wiarchive)                                                                   \
    INSTANTIATE(boost::archive::binary_oarchive)                                                                 \
    INSTANTIATE(boost::archive::binary_iarchive)
