#pragma once

// Refreshes the track, case and mix views of the device library while it exists, then those of the
// computer library, through the holders registered in VantrelleHolder. Message thread.
void refreshLibraryViews();
