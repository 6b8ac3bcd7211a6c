#pragma once

#include "foundation/dialogs/NativeDialog.h"

// Asks whether to import an iTunes library ("first import") or what changed in it since
// ("re-import"), on IDD_ITUNES_IMPORT_DIALOG. Tracks (100) and playlists (101) start as the stored
// choices; playlists need tracks. Remembering the answer (103) of a first import is only possible
// with Cancel: ticking it there disables OK and the choices.
class ImportITunesDialog : public juce::NativeDialog
{
public:
    enum Flags
    {
        tracksTicked = 1,
        playlistsTicked = 2,
        syncTicked = 4, // the hidden box 102
        rememberTicked = 8,
        closedWithOk = 16
    };
    enum Control
    {
        message = 10,
        tracksBox = 100,
        playlistsBox = 101,
        syncBox = 102,
        rememberBox = 103
    };

    ImportITunesDialog(bool reimport, bool importTracks, bool importPlaylists);

    // The flag word made from the boxes when the dialog closed.
    int getFlags() const { return flags; }

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    const bool reimport;
    const bool importTracks, importPlaylists;
    int flags = 0;
};
