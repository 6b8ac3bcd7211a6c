#pragma once

#include <boost/archive/basic_archive.hpp>

// The program's own archive flags. They sit above boost's flags, are given when an archive is opened
// and are read back inside serialize through the archive's get_flags().
namespace archiving
{
enum ArchiveFlags : unsigned int
{
    noArchiveFlags = 0,
    // The archive was read from imported text; nothing consults it.
    importedArchive = 0x80,
    // An audio clip without its processing chain: its placement and contexts only.
    withoutProcessingChain = 0x100,
    // The reduced text sent for the publication check: no file paths, envelopes or effect settings.
    reducedArchive = 0x200,
    // Envelopes written as element trees instead of their compact text.
    structuredEnvelopes = 0x400,

    allProgramArchiveFlags = importedArchive | withoutProcessingChain | reducedArchive | structuredEnvelopes,
};

static_assert(allProgramArchiveFlags >= static_cast<unsigned int>(boost::archive::flags_last) &&
                  (allProgramArchiveFlags & (boost::archive::flags_last - 1)) == 0,
              "program flags must not overlap boost's own archive flags");

// Whether the archive passed to serialize was opened with the flag.
template <class Archive>
bool hasArchiveFlag(const Archive& archive, ArchiveFlags flag)
{
    return (archive.get_flags() & flag) != 0;
}
} // namespace archiving
