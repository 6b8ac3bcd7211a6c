// The track metadata dialog in the program's real window under the test's display: xdotool types into
// the title of the dialog of a selected track and presses Return; the table and sqlite3 judge it.
#include "app/native/AlertWindowMessageBoxes.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/app/ProbeWindow.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace metadata_dialog_gui
{
constexpr int titleEdit = 1029;

TEST(MetaDataDialogGui, TitleTypedIntoTheTrackDialogIsStoredAsTheUsersEdit)
{
    WindowTestProcess process;
    probe_window::DefaultLook look;
    AlertWindowMessageBoxes boxes;
    TrackViewParts parts;
    auto& library = *RepositoryHolder::getComputerRepository();
    tl::TrackMd track;
    track.title = "dialog song";
    track.track_flags = 2; // analysed: the analyser leaves the library alone
    juce::int64 trackId = -1;
    {
        ScopedTransaction transaction(library);
        trackId = library.insertTrack(transaction, track);
        transaction.commit();
    }
    probe_window::ProbeWindow window{"Metadata dialog probe", {40, 40, 900, 400}};
    auto view = parts.makeComputerView(library);
    view->setSort(TrackColumn::title, false);
    window.addAndMakeVisible(*view);
    view->setBounds(window.getLocalBounds());
    window.show();
    view->showTrack(trackId);

    bool typed = false;
    ModalUser user([&](ModalUser& u) {
        const auto dialog = u.waitForWindow("dialog song");
        const auto edit = screenCentreOf(dialog, titleEdit);
        const auto titleIs = [&](const juce::String& text) {
            return [&dialog, text] { return controlOf<juce::TextEditor>(dialog, titleEdit)->getText() == text; };
        };
        u.mouse("click", edit);
        // Typed after the stored title: the window title follows the typing.
        u.key(dialog, "End");
        u.type(dialog, " renamed");
        typed = ModalUser::waitUntil(titleIs("dialog song renamed"));
        if (typed)
            u.endLoopWith([&] { u.key(dialog, "Return"); });
    });
    view->editSelectedTracksInfo();
    user.finish();

    ASSERT_TRUE(typed) << "the typing did not reach the title";
    EXPECT_EQ(sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(),
                              "SELECT title, track_flags & 16 FROM tracks WHERE track_id=" + std::to_string(trackId)),
              "dialog song renamed|16");
    const auto rows = view->getRows();
    const auto row = int(std::find(rows.begin(), rows.end(), trackId) - rows.begin());
    MusicRepository::ReadLock lock(library);
    EXPECT_EQ(view->getTrack(lock, view->getRowTrackId(row))->title, "dialog song renamed");
    view.reset();
}
} // namespace metadata_dialog_gui
