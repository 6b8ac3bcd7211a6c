#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class AudioClip;

// The publication rules a mix is checked against on this computer before it is published, without
// asking the service. Each failed rule sets its flag; 0 means the mix passes.
namespace publicationrules
{
inline constexpr int mixTooLong = 0x02;         // longer than one hour
inline constexpr int similarArtists = 0x04;     // more than three distinct tracks by one artist
inline constexpr int similarAlbums = 0x08;      // more than two distinct tracks from one album
inline constexpr int tooFewTracks = 0x10;       // fewer than five distinct tracks
inline constexpr int improperRepetition = 0x20; // a track repeated with long clips or from many places
} // namespace publicationrules

// The flags of the rules the clips (those of the mix sequencer's track items) fail; for each, in
// flag order, appends "- " + the translation of its text key + "\n" to text. Lengths count in whole
// seconds at the engine sample rate.
int checkLocalPublicationRules(const std::vector<AudioClip*>& clips, juce::String& text);
