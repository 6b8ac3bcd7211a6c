/*
 * Corrects a tempo by one step at most, so 200 becomes 100 but 30 only 60.
 */
#include "analysis/tracks/TempoFolding.h"

namespace trackanalysis
{
bool foldTempoIntoRange(float& bpm)
{
    if (bpm < 1.0f)
        bpm = 120.0f;
    else if (bpm < 70.0f)
        bpm *= 2.0f;
    else if (bpm > 180.0f)
        bpm *= 0.5f;
    else
        return false;
    return true;
}
} // namespace trackanalysis
