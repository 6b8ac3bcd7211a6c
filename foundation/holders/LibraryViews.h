#pragma once

// Refreshes the track, case and mix views of the computer library and, while it exists, of the
// device library, through the holders registered in VantrelleHolder. Message thread.
void refreshLibraryViews();
