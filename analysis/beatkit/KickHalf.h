#pragma once

class CBeatMarks;
class KickBandTrace;

// Which half of the beat the kicks mark. The tracker writes two marks per beat, alternately on the
// beat and on the offbeat; the half (the mark index mod 2) whose mark has the larger kick-band
// rise in at least three beats out of four is the beat. -1 when neither half marks it so steadily
// (no kicks, kicks on offbeats as well, too few marks).
int kickMarkedHalf(const CBeatMarks& beats, const KickBandTrace& kickBand);
