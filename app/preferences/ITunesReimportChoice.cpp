#include "app/preferences/ITunesReimportChoice.h"

#include "exchange/itunes/ITunesImportSettings.h"

#include <array>

namespace iTunesReimportChoice
{
namespace
{
struct Row
{
    const char* key;
    bool tracks, playlists; // the import flags of the choice, asking for re-import off
};

// Indexed by Choice; "always ask" only switches asking on, so its flags are never applied.
constexpr std::array<Row, count> rows{{{"iTunes_option_always_ask", false, true},
                                       {"iTunes_option_never_ask", false, false},
                                       {"iTunes_option_always_update_tracks", true, false},
                                       {"iTunes_option_always_update_all", true, true}}};
} // namespace

const char* textKey(int choice)
{
    return rows.at(static_cast<size_t>(choice)).key;
}

// Without asking, each pair of import flags is one row: tracks off with playlists on (which the
// import cannot do alone) reads as "always ask", as that row's flags say.
int fromSettings(const ITunesImportSettings& settings)
{
    if (settings.askForReimport)
        return alwaysAsk;
    for (int choice = 0; choice < count; ++choice)
        if (rows[choice].tracks == settings.importTracks && rows[choice].playlists == settings.importPlaylists)
            return choice;
    return alwaysAsk;
}

void applyTo(ITunesImportSettings& settings, int choice)
{
    settings.askForReimport = choice == alwaysAsk;
    if (choice == alwaysAsk)
        return;
    settings.importTracks = rows.at(static_cast<size_t>(choice)).tracks;
    settings.importPlaylists = rows.at(static_cast<size_t>(choice)).playlists;
}
} // namespace iTunesReimportChoice
