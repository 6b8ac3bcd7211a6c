#pragma once

#include "mixeditor/timeline/GridLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <map>
#include <vector>

// The arithmetic of block drags, over plain positions (samples on the timeline) so that it runs
// without blocks: snap points and the snap search, the clamp of a move, and the bounds that keep a
// track from crossing the crossfades around it.

// Snap points by position: strength 1 snaps within the full distance, 2 within half of it.
using SnapPoints = std::map<double, int>;

// Adds the point unless one is already at the position (the first inserted strength stays).
void addSnapPoint(SnapPoints& points, double position, int strength);
// Adds origin + line position for the sorted lines within [from, to) relative to origin (found by
// bisection): beats at strength 1, subdivisions at 2.
void addGridLineSnapPoints(SnapPoints& points, const GridLines& lines, double origin, double from, double to);
// The index of the candidate that snaps, which then holds the point it snapped to; -1 when none
// does or when Shift, Ctrl or Alt is held. The nearest point wins; ties keep the earlier point and
// the earlier candidate.
int findSnap(const SnapPoints& points, std::vector<double>& candidates, double distance,
             const juce::ModifierKeys& mods);
// x kept within [lower, max(lower, upper - length)].
double clampStart(double x, double length, double lower, double upper);

// A clip's visible span.
struct ClipSpan
{
    double start;
    double end;
};

// Narrows [lower, upper] for the start of the dragged clip among clips sorted by start: the start
// stays after the crossfade before it, and the clips that move along with it (the ones after it)
// stay clear of the clip before it; a clip inside another one stays before the next crossfade.
void narrowMoveLimits(const std::vector<ClipSpan>& clips, std::size_t dragged, bool covered, double& lower,
                      double& upper);
