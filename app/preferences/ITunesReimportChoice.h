#pragma once

struct ITunesImportSettings;

// The four re-import choices that the preferences offer for the iTunes import, in list order, and
// how each maps onto the import manager's flags (askForReimport, importTracks, importPlaylists).
namespace iTunesReimportChoice
{
enum Choice
{
    alwaysAsk = 0,
    neverAsk = 1,
    alwaysUpdateTracks = 2,
    alwaysUpdateAll = 3
};
inline constexpr int count = 4;

// The text key of each choice, in list order.
const char* textKey(int choice);
// The choice that the flags show; every combination of the three flags shows one.
int fromSettings(const ITunesImportSettings& settings);
// Sets the flags of the choice; "always ask" leaves the tracks and playlists flags as they are.
void applyTo(ITunesImportSettings& settings, int choice);
} // namespace iTunesReimportChoice
