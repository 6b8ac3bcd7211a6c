#pragma once

// Makes the calling thread flush denormal floating-point results and inputs to zero (the FTZ and DAZ
// bits of MXCSR). A thread that already flushes is left as it is. The audio callback, the offline
// renderer and each analysis thread call it.
void enableDenormalFlush();
