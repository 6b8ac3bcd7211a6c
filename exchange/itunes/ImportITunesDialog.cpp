/*
 * Fills a native dialog's texts and boxes, keeps the boxes consistent while the user clicks, and
 * packs their final state into one flag word. The constructor only stores the starting choices;
 * initDialog applies them, commandReceived works out again what is enabled, and dialogClosed sets
 * flags, which stay 0 until then.
 */
#include "exchange/itunes/ImportITunesDialog.h"

namespace
{
constexpr int okButton = 1, cancelButton = 2;
}

ImportITunesDialog::ImportITunesDialog(bool reimport, bool importTracks, bool importPlaylists)
    : juce::NativeDialog("IDD_ITUNES_IMPORT_DIALOG", TRANS(reimport ? "itunes_reimport" : "itunes_import")),
      reimport(reimport), importTracks(importTracks), importPlaylists(importPlaylists)
{
}

bool ImportITunesDialog::initDialog()
{
    const juce::String kind = reimport ? "reimport" : "import";
    setItemText(message, TRANS("itunes_" + kind + "_message"));
    setItemText(tracksBox, TRANS("itunes_" + kind + "_tracks"));
    setItemText(playlistsBox, TRANS("itunes_" + kind + "_playlists"));
    setItemText(rememberBox, TRANS("itunes_remember"));
    setItemText(okButton, TRANS("yes"));
    setItemText(cancelButton, TRANS("no"));
    setItemChecked(tracksBox, importTracks);
    // A stored playlists choice shows as unticked when tracks are off, because playlists need
    // tracks.
    setItemChecked(playlistsBox, importTracks && importPlaylists);
    setItemEnabled(playlistsBox, importTracks);
    setItemEnabled(okButton, importTracks);
    setItemChecked(rememberBox, false);
    return true;
}

bool ImportITunesDialog::commandReceived(int id)
{
    if (id != tracksBox && id != rememberBox)
        return false;
    const bool tracks = isItemChecked(tracksBox);
    const bool remember = isItemChecked(rememberBox);
    // Only unticking carries over: ticking tracks again enables the playlists box but leaves it
    // unticked.
    if (id == tracksBox && !tracks)
        setItemChecked(playlistsBox, false);
    if (!reimport && id == rememberBox)
    {
        setItemEnabled(tracksBox, !remember);
        setItemEnabled(syncBox, !remember);
    }
    // In a first import with both boxes ticked this is true && (false || false), so playlists and
    // OK are disabled; in a re-import only the tracks box decides.
    setItemEnabled(playlistsBox, tracks && (reimport || !remember));
    setItemEnabled(okButton, tracks && (reimport || !remember));
    return true;
}

void ImportITunesDialog::dialogClosed(int result)
{
    // Tracks and playlists ticked and closed with OK give 1 | 2 | 16 = 19.
    flags = (isItemChecked(tracksBox) ? tracksTicked : 0) | (isItemChecked(playlistsBox) ? playlistsTicked : 0)
            | (isItemChecked(syncBox) ? syncTicked : 0) | (isItemChecked(rememberBox) ? rememberTicked : 0)
            | (result == okButton ? closedWithOk : 0);
}
