#pragma once

// On the first run only: imports the sample mix package "bin.vrk" of the resource folder "music" as
// a new mix, then notes "ImportedSampleMix" whether or not the import worked, so that it is never
// tried again. Message thread.
void importSampleMixOnFirstRun();
