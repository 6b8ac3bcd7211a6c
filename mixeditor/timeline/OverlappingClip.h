#pragma once

#include <vector>

class AudioClip;
class PositionedEvent;

// The first clip of the list that overlaps the event, or null.
AudioClip* findOverlappingClip(const std::vector<AudioClip*>& clips, PositionedEvent& event);
