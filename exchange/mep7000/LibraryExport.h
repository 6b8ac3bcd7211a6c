#pragma once

#include "exchange/mep7000/AtomWriter.h"
#include "musicdb/repository/MusicRepository.h"

namespace mep7000
{
// The player's library files in "PIONEER"/"LIBRARY" of the device volume's root.
juce::File getLibraryFolder(const juce::File& deviceRoot);
extern const char* const libraryFileNames[3]; // "PDTL.DB", "PDDB.DB", "PDBL.DB"

// Writes the three library files of the device library, its browse lists sorted for the locale
// ("en_US", "ja_JP", ...). The earlier files are kept as backups (".PDTL.DB", ...) while it runs;
// on any failure they are put back, files that had none are deleted, and the failure goes on.
void exportDeviceLibrary(MusicRepository& repository, const juce::File& deviceRoot, const juce::String& locale);

// The fixed fields of the "pddb" atom, which ends its header.
void writeAtomHeaderSize(juce::OutputStream& stream, AtomWriter& pddb);
} // namespace mep7000
