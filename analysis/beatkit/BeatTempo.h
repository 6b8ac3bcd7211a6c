#pragma once

class CBeatMarks;

// The track's tempo from its beat marks: the mean tempo of the marks in the most populated band
// of 5 BPM (from the slowest mark, at most 500, on); 0 without marks.
float trackTempoOfBeats(const CBeatMarks& beats);

// The most frequent beat period among beat marks between 50 and 240 BPM, in bins of 1/100 s,
// as a tempo.
float histogramTempoOfBeats(const CBeatMarks& beats, int sampleRate);
