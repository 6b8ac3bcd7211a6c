#pragma once

#include <juce_cryptography/juce_cryptography.h>

namespace firmware
{
// The names an installation uses on the device: the firmware file's extension and the folder that an
// installation clears before the new firmware goes in.
inline constexpr char fileExtension[] = ".vfw";
inline constexpr char licencesFolderName[] = "Licenses";

// Whether the firmware file's last 34 bytes carry the MD5 of every byte before them: two characters
// giving the digest text's length ("20", and anything reading above 32, means 32), then the digest as
// lower-case hexadecimal text, compared case-sensitively. A file shorter than 34 bytes or unreadable
// fails. Both digests go to the debugger output.
bool checkFileMd5Trailer(const juce::File& file);
} // namespace firmware
