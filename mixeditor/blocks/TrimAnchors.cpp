/*
 * Holds on to two equal-valued points of a clip's tempo curve by the index of the first. prepare
 * starts afresh, adopting a pair or falling back on insert; release moves the index from the held
 * slot to the released one, and remove empties both slots. The indices count points of the curve,
 * so they fit only while no point before the pair is added or removed. The results report added or
 * removed points, not changed tags.
 */
#include "mixeditor/blocks/TrimAnchors.h"

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/envelopes/Envelope.h"

#include <cmath>

namespace
{
constexpr int tempoCurve = 0;
constexpr int plainTag = 1;

// Points i - 1 and i of the curve lie within the tolerance of the position and share one value.
bool coincide(Envelope& tempo, int i, double position)
{
    if (i < 1 || i >= tempo.getNumPoints())
        return false;
    double firstPosition = 0.0, firstValue = 0.0, secondPosition = 0.0, secondValue = 0.0;
    tempo.getPoint(i - 1, firstPosition, firstValue);
    tempo.getPoint(i, secondPosition, secondValue);
    return std::abs(firstPosition - position) <= TrimAnchors::positionTolerance
           && std::abs(secondPosition - position) <= TrimAnchors::positionTolerance
           && std::abs(firstValue - secondValue) < TrimAnchors::valueTolerance;
}

void tagPair(AudioClip& clip, int first, int firstTag, int secondTag)
{
    clip.setSpeedEntryTag(first, firstTag);
    clip.setSpeedEntryTag(first + 1, secondTag);
}
} // namespace

bool TrimAnchors::prepare(AudioClip& clip)
{
    trimAnchorIndex = releasedAnchorIndex = -1;
    Envelope* tempo = clip.getEnvelope(tempoCurve);
    const double leftOffset = clip.getLeftOffset();
    if (tempo == nullptr || leftOffset <= 0.0)
        return false;
    // Searching from slightly past the trim finds a second point that lies on it: for a left
    // offset of 1000 the search starts at 1001.5. An index of at least 2 puts the pair's first
    // point at 1 or higher, as remove requires.
    const int i = tempo->findPointBefore(leftOffset + positionTolerance);
    if (i >= 2 && coincide(*tempo, i, leftOffset))
    {
        trimAnchorIndex = i - 1;
        tagPair(clip, trimAnchorIndex, firstAnchorTag, secondAnchorTag);
        return false;
    }
    return insert(clip);
}

bool TrimAnchors::insert(AudioClip& clip)
{
    Envelope* tempo = clip.getEnvelope(tempoCurve);
    const double leftOffset = clip.getLeftOffset();
    if (tempo == nullptr || leftOffset <= 0.0)
        return false;
    trimAnchorPosition = leftOffset;
    // Read before either point is added, so both take the value the curve already had at the trim.
    const double value = tempo->getValueAt(leftOffset);
    trimAnchorIndex = tempo->addPoint(leftOffset - 1.0, value);
    clip.setSpeedEntryTag(trimAnchorIndex, firstAnchorTag);
    clip.setSpeedEntryTag(tempo->addPoint(leftOffset, value), secondAnchorTag);
    return true;
}

bool TrimAnchors::remove(AudioClip& clip)
{
    Envelope* tempo = clip.getEnvelope(tempoCurve);
    if (tempo == nullptr)
        return false;
    bool removed = false;
    if (trimAnchorIndex >= 1)
    {
        tagPair(clip, trimAnchorIndex, plainTag, plainTag);
        tempo->removePoint(trimAnchorIndex);
        // The same index again: with the pair at 3 and 4, removing 3 moves the second point down
        // to 3.
        tempo->removePoint(trimAnchorIndex);
        trimAnchorIndex = -1;
        removed = true;
    }
    if (releasedAnchorIndex > 0)
    {
        tagPair(clip, releasedAnchorIndex, plainTag, plainTag);
        double position = 0.0, value = 0.0;
        tempo->getPoint(releasedAnchorIndex + 1, position, value);
        // The second point's own position is passed, so this tests how far apart the two points
        // are. If they still coincide, the second alone stays; if an edit separated them, both
        // stay as plain points.
        if (coincide(*tempo, releasedAnchorIndex + 1, position))
        {
            tempo->removePoint(releasedAnchorIndex);
            removed = true;
        }
        releasedAnchorIndex = -1;
    }
    return removed;
}

void TrimAnchors::release(int editedIndex)
{
    // With the pair at 3 and 4, an edit of point 5 or any lower one releases it, while an edit of
    // point 6 leaves it held.
    if (trimAnchorIndex >= 0 && editedIndex <= trimAnchorIndex + 2)
    {
        releasedAnchorIndex = trimAnchorIndex;
        trimAnchorIndex = -1;
    }
}
