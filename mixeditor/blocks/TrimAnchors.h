#pragma once

class AudioClip;

// The pair of tempo points that a clip trimmed at its start keeps at the trim: one frame before the
// visible start and at it, with one value, tagged 2 and 3, so that the tempo at the visible start
// holds while the curve is edited. Positions are the tempo curve's (timeline frames from the clip's
// untrimmed start). Message thread only.
//     anchors.prepare(clip);          // after an edit: adopts a pair at the trim, or inserts one
//     anchors.release(editedIndex);   // a tempo point near the pair was edited
//     anchors.remove(clip);           // before a trim or slip: takes the pair out again
class TrimAnchors
{
public:
    // The anchor pair's points lie this close to the trim, and its values this close to each other.
    static constexpr double positionTolerance = 1.5;
    static constexpr double valueTolerance = 1e-6;
    static constexpr int firstAnchorTag = 2;
    static constexpr int secondAnchorTag = 3;

    // Adopts a pair already at the left offset or, failing that, inserts one; true when the curve changed.
    bool prepare(AudioClip& clip);
    // Inserts the pair at the left offset (none at offset 0); true when it did.
    bool insert(AudioClip& clip);
    // Removes the held pair, and merges a released pair whose points still coincide; true when a
    // point was removed.
    bool remove(AudioClip& clip);
    // A tempo point at most two above the held pair was edited: the pair is no longer held.
    void release(int editedIndex);

    int getTrimAnchorIndex() const { return trimAnchorIndex; }
    int getReleasedAnchorIndex() const { return releasedAnchorIndex; }
    double getTrimAnchorPosition() const { return trimAnchorPosition; }

private:
    int trimAnchorIndex = -1;
    int releasedAnchorIndex = -1;
    double trimAnchorPosition = 0.0;
};
