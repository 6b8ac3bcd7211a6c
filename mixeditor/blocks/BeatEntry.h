#pragma once

// One beat of a track: where it lies and the tempo there.
struct BeatEntry
{
    double position = 0.0; // frames: of the track's file, of the clip's play-out or of the mix, as the list says
    double tempo = 0.0;    // beats per minute
};
