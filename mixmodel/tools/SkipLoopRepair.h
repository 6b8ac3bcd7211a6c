#pragma once

class AudioClip;

// Skips may not reach into a loop. For every loop of the clip, in container order, each skip that
// overlaps it is repaired: a skip inside the loop or covering it is removed from the clip and
// deleted, one starting inside moves to start at the loop's end, one ending inside ends at the
// loop's start. The mix import, the synchronisation and the mix editor run it on every clip they
// bring in. Takes the clip's lock.
void fixIgnoresOverlappingLoops(AudioClip& clip);
