#pragma once

#include "mixmodel/document/CompressedChain.h"

#include <boost/iostreams/device/file_descriptor.hpp>
#include <juce_core/juce_core.h>

#include <string>

// Stores a narrow XML text as the file form stores a document's, for texts no writer would produce.
// The file is made anew: the file system flushes a file cut short and written again on closing it.
inline void writeMixFileForm(const juce::File& file, const std::string& xml)
{
    file.deleteFile();
    compressedchain::writeCompressed(
        boost::iostreams::file_descriptor_sink(file.getFullPathName().toStdString(),
                                               std::ios::out | std::ios::trunc | std::ios::binary),
        MixDocumentObfuscatorFilter::fileStartIndex, [&xml](std::ostream& out) { out << xml; });
}
