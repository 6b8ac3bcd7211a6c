#pragma once

#include "mixmodel/document/CompressedChain.h"

#include <boost/iostreams/device/file_descriptor.hpp>
#include <juce_core/juce_core.h>

#include <string>

// Stores a narrow XML text as the file form stores a document's, for texts no writer would produce.
inline void writeMixFileForm(const juce::File& file, const std::string& xml)
{
    compressedchain::writeCompressed(
        boost::iostreams::file_descriptor_sink(file.getFullPathName().toStdString(),
                                               std::ios::out | std::ios::trunc | std::ios::binary),
        MixDocumentObfuscatorFilter::fileStartIndex, [&xml](std::ostream& out) { out << xml; });
}
