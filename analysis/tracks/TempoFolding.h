#pragma once

namespace trackanalysis
{
// One folding step of a tempo estimate towards 70 to 180 BPM: below 1 becomes 120, below 70 is
// doubled, above 180 is halved. A value still out of range after the step is left there. True
// when the value changed.
bool foldTempoIntoRange(float& bpm);
} // namespace trackanalysis
