#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class AudioClip;
class ChannelLayoutComponent;
class TrackComponent;

// The block of a clip of the shown mix. For an open clip of a track that the current library holds,
// the clip first takes the track's title, artist, album and genre and, when the track has a tempo,
// its analysis and tempo; a track the library does not hold leaves the clip as it was. The layout
// becomes the clip's play-status listener.
std::unique_ptr<TrackComponent> createTrackComponent(ChannelLayoutComponent* layout, AudioClip* clip,
                                                     bool withEnvelopes);

// The block of a track dragged in from the library: the description's first item (a "track" element,
// alone or inside its list) names the track by its "localID" attribute (any letter case). The new clip
// is prepared for the engine's block size and belongs to the caller through the block's event. Null,
// with no clip left behind, when the description names no track or the clip cannot be prepared or
// open its track's file.
std::unique_ptr<TrackComponent> createTrackComponentFromDescription(ChannelLayoutComponent* layout,
                                                                    const juce::String& description);
