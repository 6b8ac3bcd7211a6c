#pragma once

class MixExportManager;

// The File menu's export of the mix as an Ogg Vorbis file: asks for the file (by default the
// selected library mix's name on the desktop), then renders the editor's mix, or else the selected
// library mix, on the exporter's thread. A library mix that cannot be loaded is shown in a warning
// box and starts nothing. False when the user cancelled the chooser. Message thread.
bool exportMixAsOgg(MixExportManager& exporter);
