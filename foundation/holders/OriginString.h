#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The origin text stored in every new mix and case and carried by published mixes:
// "Zembra;Editor;" + the application's version text + ";" + the first network adapter's hardware
// address as a signed decimal number. Without an application object the version text is empty;
// without an adapter that has a hardware address the number is 0.
juce::String makeOriginString();

// The same text for a given version and adapter address.
juce::String makeOriginString(const juce::String& applicationVersion, const juce::MACAddress& adapter);

// The adapter's bytes a0..a5, in the order the adapter reports them, placed from the third byte of a
// little-endian 64-bit number on: a0 * 2^16 + a1 * 2^24 + ... + a5 * 2^56, read as signed. Mixes
// already published carry numbers of this form, so it must not change.
std::int64_t hardwareAddressNumber(const juce::MACAddress& adapter);
