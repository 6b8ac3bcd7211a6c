// The track, mix and case metadata dialogs over the program's computer library, driven through the
// dialog layer's in-memory window and judged by the sqlite3 tool.
#include "foundation/files/ResourceFiles.h"
#include "libraryviews/metadata/EditCaseMetaDataDialog.h"
#include "libraryviews/metadata/EditMixMetaDataDialog.h"
#include "libraryviews/metadata/EditTrackMetaDataDialog.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace metadata_dialog
{
// These are control ids, and ok and cancel are also the results that runModalLoop returns. The mix
// and case dialogs share most of them; there the title control holds the name.
constexpr int ok = 1, cancel = 2, title = 1029, artist = 1002, album = 1003, genre = 1047, year = 1005,
              trackNumber = 1006, numberOfTracks = 1013, rating = 1007, bpm = 1015, previous = 1044, next = 1046,
              location = 1066, picture = EditMixMetaDataDialog::pictureControl;

class MetaDataDialogTest : public testing::Test
{
protected:
    std::vector<juce::int64> addTracks(const std::vector<tl::TrackMd>& records)
    {
        // The ids come back in the order of the records, so ids[i] belongs to records[i]. One
        // transaction covers all the inserts.
        std::vector<juce::int64> ids;
        ScopedTransaction transaction(library);
        for (const auto& record : records)
            ids.push_back(library.insertTrack(transaction, record));
        transaction.commit();
        return ids;
    }
    std::vector<juce::int64> addNamedTracks(int count)
    {
        std::vector<tl::TrackMd> records(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            // Names and track numbers count from 1, so the track at ids[4] is "Song 5".
            records[size_t(i)].title = "Song " + juce::String(i + 1);
            records[size_t(i)].artist = "Band";
            records[size_t(i)].track_number = i + 1;
        }
        return addTracks(records);
    }
    // Runs the dialog once with what the user does; its result.
    int run(juce::NativeDialog& dialog, DialogScript script)
    {
        // The script must be in place before the loop starts, as the loop plays it and returns
        // only when the dialog closes. Setting answers anew drops whatever an earlier run left.
        boxes.answers = {std::move(script)};
        return dialog.runModalLoop();
    }
    // This is the state of the dialog that ran last, so after two runs the controls of the first
    // can no longer be read.
    const FakeDialogWindow::Control& control(int id) { return boxes.lastDialogControls.at(id); }
    juce::String windowTitle() const { return boxes.shown.back().title; }
    // The tool's answer once the library's cached changes are in the file.
    std::string tool(const std::string& sql)
    {
        // The sqlite3 tool reads the file, not the open library. Without the flush it could miss
        // changes that are still cached.
        library.flush();
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }
    static std::string idList(const std::vector<juce::int64>& ids)
    {
        juce::StringArray texts;
        for (const auto id : ids)
            texts.add(juce::String(id));
        return texts.joinIntoString(",").toStdString();
    }

    // The order matters: JUCE is started before the message boxes and the library are set up, and
    // it is shut down after the other members are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingMessageBoxes boxes;
    MusicRepository& library = *RepositoryHolder::getComputerRepository();
};

TEST_F(MetaDataDialogTest, LastTrackOfFiveOffersPreviousOnly)
{
    const auto ids = addNamedTracks(5);
    const std::vector<juce::int64> selected{ids[4]};
    // The dialog gets the selected ids, the whole list to step through and the index in that list
    // where it starts.
    EditTrackMetaDataDialog dialog("Edit Track", selected, ids, 4);
    int shownRow = -1;
    dialog.currentIndexChanged.connect([&shownRow](int row) { shownRow = row; });

    // An empty script does nothing in the dialog, and the result is then cancel.
    EXPECT_EQ(run(dialog, DialogScript()), cancel);

    // Index 4 is the last of five, so there is nothing to go forward to.
    EXPECT_FALSE(control(next).enabled);
    EXPECT_TRUE(control(previous).enabled);
    EXPECT_EQ(control(title).text, "Song 5");
    EXPECT_EQ(windowTitle(), "Song 5");
    EXPECT_EQ(shownRow, 4);
}

TEST_F(MetaDataDialogTest, SteppingKeepsEachTracksEditsAndCancelWritesNone)
{
    const auto ids = addNamedTracks(5);
    const std::vector<juce::int64> selected{ids[4]};
    // The new tracks must be in the file before the first dump. Otherwise the flush after the
    // dialog would write them, and the two dumps would differ without any edit.
    library.flush();
    const auto before = runSqliteTool(RepositoryHolder::getComputerMusicDbPath().toStdString(), {".dump"});
    EditTrackMetaDataDialog dialog("Edit Track", selected, ids, 4);

    // Back to the fourth, edit it, forward again: the fifth shows what was typed into it.
    run(dialog, DialogScript().type(title, "Fifth").press(previous).type(artist, "Other").press(next).closeWith(cancel));

    EXPECT_EQ(control(title).text, "Fifth");
    // "Other" was typed while the fourth track was shown, so the fifth must still have its own
    // artist.
    EXPECT_EQ(control(artist).text, "Band");
    library.flush();
    EXPECT_EQ(runSqliteTool(RepositoryHolder::getComputerMusicDbPath().toStdString(), {".dump"}), before);
}

TEST_F(MetaDataDialogTest, OkWritesTheKeptEditsOfEveryVisitedTrack)
{
    const auto ids = addNamedTracks(5);
    const std::vector<juce::int64> selected{ids[4]};
    EditTrackMetaDataDialog dialog("Edit Track", selected, ids, 4);

    EXPECT_EQ(run(dialog, DialogScript().type(title, "Fifth").press(previous).type(artist, "Other").press(next).press(ok)),
              ok);

    // Bit 16 of the flags marks a track as edited by the user. Just the fourth and fifth tracks
    // were changed, so the others keep 0 although they were in the list.
    EXPECT_EQ(tool("SELECT title, artist, track_flags & 16 FROM tracks WHERE track_id IN (" + idList(ids)
                   + ") ORDER BY track_id"),
              "Song 1|Band|0\nSong 2|Band|0\nSong 3|Band|0\nSong 4|Other|16\nFifth|Band|16");
}

TEST_F(MetaDataDialogTest, FieldsAreCutWhileTypingAndNumbersParsedAsTheyStart)
{
    const auto ids = addNamedTracks(1);
    EditTrackMetaDataDialog dialog("Edit Track", ids, ids, 0);

    run(dialog, DialogScript()
                    .type(year, "20245")
                    .type(rating, "45")
                    .type(trackNumber, "1a")
                    .type(numberOfTracks, "ab")
                    .type(bpm, "nan")
                    .type(title, "Typed title")
                    .closeWith(cancel));
    // The text is cut while it is typed: "20245" stops at four characters and "45" at one.
    EXPECT_EQ(control(year).text, "2024");
    EXPECT_EQ(control(rating).text, "4");
    EXPECT_EQ(windowTitle(), "Typed title");

    // The first dialog was cancelled, so this one starts from the stored values again and shows
    // what the same typing writes.
    EditTrackMetaDataDialog again("Edit Track", ids, ids, 0);
    run(again, DialogScript()
                   .type(year, "20245")
                   .type(rating, "45")
                   .type(trackNumber, "1a")
                   .type(numberOfTracks, "ab")
                   .type(bpm, "nan")
                   .press(ok));
    // A number is read as far as the text starts with one: "1a" gives 1 and "ab" gives 0. The
    // tempo "nan" is stored as 0.0 and not as a value that is no number.
    EXPECT_EQ(tool("SELECT year, rating, track_number, number_of_tracks, bpm FROM tracks WHERE track_id="
                   + idList(ids)),
              "2024|4|1|0|0.0");
}

TEST_F(MetaDataDialogTest, ShownValuesOfTempoAndLocation)
{
    tl::TrackMd noTempo, tempo, sample;
    noTempo.title = "No tempo";
    noTempo.location = "/music/a.mp3";
    tempo.title = "Tempo";
    tempo.bpm = 128.0f;
    sample.title = "Sample";
    // A file in the folder of the bundled music does not show its path; the dialog puts "-" in its
    // place.
    sample.location = getBundledMusicFolder() + "/demo.mp3";
    const auto ids = addTracks({noTempo, tempo, sample});
    const struct
    {
        int index;
        const char* bpmText;
        const char* locationText;
    } cases[] = {{0, "", "/music/a.mp3"}, {1, "128.00", ""}, {2, "", "-"}};
    // A track without a tempo shows an empty field rather than 0.00, while 128 gets two decimals.
    for (const auto& c : cases)
    {
        const std::vector<juce::int64> selected{ids[size_t(c.index)]};
        EditTrackMetaDataDialog dialog("Edit Track", selected, ids, c.index);
        run(dialog, DialogScript());
        EXPECT_EQ(control(bpm).text, c.bpmText) << c.index;
        EXPECT_EQ(control(location).text, c.locationText) << c.index;
    }
}

TEST_F(MetaDataDialogTest, AnIndexOutsideTheListShowsTheFirstSelectedTrackWithoutStepping)
{
    const auto ids = addNamedTracks(3);
    const std::vector<juce::int64> selected{ids[1]};
    // Index -1 has no place in the list, so the dialog falls back to the selected track ids[1].
    EditTrackMetaDataDialog dialog("Edit Track", selected, ids, -1);

    // Next is disabled here, so pressing it must not change the track: the title typed afterwards
    // lands on the second song and not on the third.
    run(dialog, DialogScript().press(next).type(title, "Second").press(ok));

    EXPECT_FALSE(control(next).enabled);
    EXPECT_FALSE(control(previous).enabled);
    EXPECT_EQ(tool("SELECT title FROM tracks WHERE track_id IN (" + idList(ids) + ") ORDER BY track_id"),
              "Song 1\nSecond\nSong 3");
}

TEST_F(MetaDataDialogTest, SeveralTracksShowSharedValuesAndGetOnlyTheChangedField)
{
    std::vector<tl::TrackMd> records(3);
    for (size_t i = 0; i < records.size(); ++i)
    {
        records[i].title = "Song " + juce::String(int(i));
        records[i].artist = "Band";
        records[i].album = "Album " + juce::String(int(i));
        records[i].genre = "Rock";
        records[i].track_number = int(i) + 1;
    }
    const auto ids = addTracks(records);
    // Every column but the two the library stamps on an edit, and the flags the dialog sets.
    const std::string columns = "track_id, artist, album_artist, title, composer, album, track_number, year, "
                                "location, format, bit_rate, rating, comments, bpm, label, producer, remixer, "
                                "key, number_of_tracks, disc_number, number_of_discs";
    // genre is left out of the columns as well, since it is the field being changed; it is checked
    // on its own below.
    const auto before = tool("SELECT " + columns + " FROM tracks WHERE track_id IN (" + idList(ids) + ")");
    EditTrackMetaDataDialog dialog("Edit Track", ids, ids, 0);

    run(dialog, DialogScript().type(genre, "Jazz").press(ok));

    // The artist is the same in all three tracks and is shown. The albums differ, so that field
    // stays empty, and OK must not write the empty text over them, which the comparison with
    // before proves.
    EXPECT_EQ(control(artist).text, "Band");
    EXPECT_EQ(control(album).text, "");
    // Title and track number belong to a single track, so they cannot be edited for several at
    // once, and the window gets a general title.
    EXPECT_FALSE(control(title).enabled);
    EXPECT_FALSE(control(trackNumber).enabled);
    EXPECT_FALSE(control(previous).visible);
    EXPECT_EQ(windowTitle(), "metadata_multiple_item_information");
    EXPECT_EQ(tool("SELECT " + columns + " FROM tracks WHERE track_id IN (" + idList(ids) + ")"), before);
    // The whole flags value is compared here, not just one bit: the dialog sets 16 on each track
    // and nothing else.
    EXPECT_EQ(tool("SELECT genre, track_flags FROM tracks WHERE track_id IN (" + idList(ids) + ")"),
              "Jazz|16\nJazz|16\nJazz|16");
}

TEST_F(MetaDataDialogTest, SeveralCasesTakeATypedNameSeveralMixesOfferNone)
{
    std::vector<juce::int64> cases, mixes;
    for (const char* name : {"Case A", "Case B"})
    {
        tl::CaseMd record;
        record.name = name;
        cases.push_back(library.insertCase(record));
    }
    for (const char* name : {"Mix A", "Mix B"})
    {
        tl::MixMd record;
        record.name = name;
        record.genre = "House";
        mixes.push_back(library.insertMix(record));
    }

    EditCaseMetaDataDialog caseDialog("Edit", cases, cases, 0);
    // For several cases the name can be typed, and both cases end up with "Same" and 1999.
    run(caseDialog, DialogScript().type(title, "Same").type(year, "1999").press(ok));
    EditMixMetaDataDialog mixDialog("Edit", mixes, mixes, 0);
    // For several mixes the name control is disabled. The typed "Same" is lost and the mixes keep
    // their names, while the rating is written to both.
    run(mixDialog, DialogScript().type(title, "Same").type(rating, "3").press(ok));

    // The mix dialog ran last, so these two checks read its controls and not those of the case
    // dialog.
    EXPECT_FALSE(control(title).enabled);
    EXPECT_EQ(control(genre).text, "House");
    EXPECT_EQ(tool("SELECT name, year FROM cases WHERE case_id IN (" + idList(cases) + ")"), "Same|1999\nSame|1999");
    EXPECT_EQ(tool("SELECT name, rating FROM mixes WHERE mix_id IN (" + idList(mixes) + ")"), "Mix A|3\nMix B|3");
}

TEST_F(MetaDataDialogTest, CaseEditsAreKeptWhileSteppingAndWrittenOnOk)
{
    std::vector<juce::int64> cases;
    for (const char* name : {"First", "Second"})
    {
        tl::CaseMd record;
        record.name = name;
        cases.push_back(library.insertCase(record));
    }
    const std::vector<juce::int64> selected{cases[0]};
    EditCaseMetaDataDialog dialog("Edit", selected, cases, 0);

    // The name goes to the first case and the notes to the second, then the dialog returns to the
    // first before OK. Both edits must be written although only the first case is on show.
    run(dialog, DialogScript().type(title, "One").press(next).type(1011, "notes").press(previous).press(ok));

    EXPECT_EQ(control(title).text, "One");
    // The first case was given no comments, so nothing follows the bar in its line.
    EXPECT_EQ(tool("SELECT name, comments FROM cases WHERE case_id IN (" + idList(cases) + ") ORDER BY case_id"),
              "One|\nSecond|notes");
}

// The base-64 text that the library stores for a picture: a PNG of one colour.
juce::String storedPictureText(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(image, png);
    // JUCE's text form puts the number of bytes and a dot before the encoded data, which is why
    // the broken pictures in the next test begin with a count.
    return png.getMemoryBlock().toBase64Encoding();
}

TEST_F(MetaDataDialogTest, MixPictureOrThePlaceholder)
{
    // The last two texts announce an impossible amount of data, 2000000000 bytes and -1 bytes,
    // with three characters behind it. The dialog has to show the same placeholder as for a mix
    // without a picture.
    const struct
    {
        const char* name;
        juce::String stored; // empty: no picture row
        juce::Colour centre;
    } cases[] = {{"none", {}, juce::Colour(240, 240, 240)},
                 {"red", storedPictureText(juce::Colours::red), juce::Colours::red},
                 {"huge count", "2000000000.abc", juce::Colour(240, 240, 240)},
                 {"negative count", "-1.abc", juce::Colour(240, 240, 240)}};
    for (const auto& c : cases)
    {
        tl::MixMd record;
        record.name = c.name;
        // A mix without a picture has 0 as its image id; otherwise the id is that of the stored
        // picture row.
        record.mix_image = c.stored.isEmpty() ? 0 : library.insertMixImage(c.stored);
        const std::vector<juce::int64> ids{library.insertMix(record)};
        EditMixMetaDataDialog dialog("Edit", ids, ids, 0);

        run(dialog, DialogScript());

        const auto& shown = control(picture).image;
        ASSERT_TRUE(shown.isValid()) << c.name;
        EXPECT_EQ(shown.getWidth(), 150) << c.name;
        // The stored picture is only 20 pixels wide but is shown at 150, so red at the centre
        // means that it was decoded and drawn there.
        EXPECT_EQ(shown.getPixelAt(75, 75), c.centre) << c.name;
        // The two opposite corners have the same grey in all four cases, so the border is drawn
        // around the picture and the placeholder alike.
        EXPECT_EQ(shown.getPixelAt(0, 0), juce::Colour(0xff808080)) << c.name;
        EXPECT_EQ(shown.getPixelAt(149, 149), juce::Colour(0xff808080)) << c.name;
    }
}
} // namespace metadata_dialog

namespace metadata_dialog
{
// MetaDataDialogTest comes first among the bases, so JUCE and the library are ready before the
// view parts are built and outlive them.
class MetaDataDialogCallers : public MetaDataDialogTest, public TrackViewParts
{
};

TEST_F(MetaDataDialogCallers, TrackViewOpensTheDialogOnItsSelectionAndShowsTheEdit)
{
    const auto ids = addNamedTracks(2);
    auto view = makeComputerView(library);
    view->setSize(900, 400);
    view->refresh();
    // Showing the track also selects it, and editSelectedTracksInfo works on that selection.
    view->showTrack(ids[1]);
    // The answer is set before the call, because the view runs the dialog to its end inside
    // editSelectedTracksInfo.
    boxes.answers = {DialogScript().type(title, "Renamed").press(ok)};

    view->editSelectedTracksInfo();

    // The recorded message of a dialog is the name of its template, which tells the track dialog
    // from the mix and case ones.
    EXPECT_EQ(boxes.shown.back().message, "IDD_TRACK_METADATA_DIALOG");
    EXPECT_EQ(tool("SELECT title, track_flags & 16 FROM tracks WHERE track_id=" + juce::String(ids[1]).toStdString()),
              "Renamed|16");
    const auto rows = view->getRows();
    // The row is looked up by id, as the new title may have moved it in the sorted table.
    EXPECT_NE(std::find(rows.begin(), rows.end(), ids[1]), rows.end());
}
} // namespace metadata_dialog

TEST_F(MixViewFixture, MixInfoOpensTheMixDialogOverTheSelectedMixes)
{
    addMix("Alpha");
    addMix("Beta");
    selectRows({0, 1});
    // The names for the control ids are out of reach outside the namespace: 1047 is the genre
    // field and 1 is OK.
    boxes.answers = {DialogScript().type(1047, "Techno").press(1)};

    view->editSelectedMixInfo();

    EXPECT_EQ(boxes.shown.back().message, "IDD_MIX_METADATA_DIALOG");
    // Both selected mixes get the genre from the one dialog, and their names stay as they were.
    EXPECT_EQ(tool("SELECT name, genre FROM mixes ORDER BY name"), "Alpha|Techno\nBeta|Techno");
}
