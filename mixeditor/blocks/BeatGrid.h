#pragma once

#include "mixeditor/blocks/BeatEntry.h"
#include "mixeditor/timeline/GridLine.h"

#include <vector>

// The arithmetic of a track block's beat lines and beat lists, over plain lists: how densely the
// lines fall at a zoom, the lines a beat list gives, and the thinning of beats too close together.
namespace beatgrid
{
// Lines never lie closer together than this many pixels.
inline constexpr int minimumLinePixels = 8;

// Each interval between two beats is cut into `subdivisions` parts and every `step`-th point is kept.
struct Spacing
{
    int subdivisions = 1;
    int step = 1;
};

// The frames of one beat at the tempo; infinite at tempo 0.
double beatLength(double sampleRate, double tempo);
// Lines 2^e beats apart, e the smallest exponent in [-6, 6] that puts them at least minimumLength
// frames apart: from 64 lines per beat to one line every 64 beats.
Spacing spacingFor(double minimumLength, double beatLength);
// The lines of the beat list, in its order: every step-th point counted over the whole list, the
// first one included; the points at beats are beat lines. The last beat only closes the last interval.
GridLines linesFromBeats(const std::vector<BeatEntry>& beats, Spacing spacing);
// Sorts by position, keeping the order of equal positions, then drops every beat that lies less
// than half a beat (at the first beat's tempo) after the last beat kept.
void sortAndThin(std::vector<BeatEntry>& beats, double sampleRate);
} // namespace beatgrid
