#pragma once

class COnsetMarks;

// Merges onsets closer than mergeDistance samples: from the strongest on, each onset takes the
// strengths of its not yet merged neighbours within the distance. Every cluster then becomes one
// mark at its strongest onset with the strength 1 - exp(-3 S / S_max), S being its summed strength.
void mergeOnsetClusters(COnsetMarks& marks, int mergeDistance);
