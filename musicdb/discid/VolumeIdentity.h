#pragma once

#include <juce_core/juce_core.h>

// A volume's identity that survives a change of mount point, first rule that gives one: the
// serial number from the file-system UUID; the second line of ".VantrelleDiscId.txt" in the root;
// a hash of the root folder's creation time. Empty for a root that does not exist.
juce::String persistentVolumeIdentity(const juce::String& root, const juce::String& filesystemUuid);

// The volume serial number of a file-system UUID: its last eight hexadecimal digits, which are
// the whole serial of a FAT volume and the low half of an NTFS one; 0 without any.
std::uint32_t volumeSerialNumber(const juce::String& filesystemUuid);

// h = h * 101 + c over the UTF-16 units of text, wrapping at 64 bits.
juce::int64 creationTimeHash(const juce::String& text);
