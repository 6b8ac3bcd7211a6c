#pragma once

#include <functional>

// Whether a library synchronisation runs now. The synchroniser installs its answer when it is built;
// until then no synchronisation can run and the answer is false. Message thread.
void setLibrarySyncingHook(std::function<bool()> isSyncing);
bool isLibrarySyncing();
