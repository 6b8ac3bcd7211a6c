/*
 * Checks the special states of the computer view: the list of unanalysed tracks, file and item
 * drags with their highlight, and the switch for the table's own drag descriptions. The view under
 * test replaces the import with one that notes its arguments and fails, so drops can be followed
 * without an import thread. Five tracks in title order serve as the library, and the ids are kept
 * in that order for comparison with the rows.
 */
#include "exchange/drag/DragDescriptions.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/LargeLibrary.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// A computer view whose import records what it was asked for and then fails as a running import does.
class ImportRecordingView : public ComputerTrackLibraryComponent
{
public:
    using ComputerTrackLibraryComponent::ComputerTrackLibraryComponent;

    void importFilesAndWait(const juce::StringArray& paths, bool recursive) override
    {
        // The request is noted before the exception leaves, so a test can see it although the call
        // never returns normally.
        imports.add(paths.joinIntoString("|") + (recursive ? " recursive" : ""));
        throw ImportAlreadyInProgressException(__FILE__, __LINE__);
    }

    juce::StringArray imports;
};

// Three analysed and two unanalysed tracks, one of them sorted first by title.
class TrackLibraryModes : public RepositoryFixture, public TrackViewParts
{
protected:
    TrackLibraryModes()
    {
        // The flags stay as written: the once-only repair of broken tracks has been done.
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        // A track counts as analysed when bit 2 is set, so "a" with 0 and "d" with 1 are the
        // unanalysed ones, ids[0] and ids[3]. The titles rise in the order of insertion, so ids is
        // also the list sorted by title.
        for (const auto& [title, flags] : {std::pair{"a", 0}, {"b", 2}, {"c", 2}, {"d", 1}, {"e", 2}})
        {
            auto track = makeTrack(title);
            track.track_flags = flags;
            ids.push_back(addTrack(track));
        }
        view = std::make_unique<ImportRecordingView>(*repository, manager);
        view->setSort(TrackColumn::title, false);
    }

    std::vector<juce::int64> toolIds(const std::string& sql) { return idLines(tool(sql)); }
    bool highlighted() { return view->getTrackTable()->getTableListBox().isDragOver(); }
    static juce::DragAndDropTarget::SourceDetails details(const juce::String& description)
    {
        return {description, nullptr, {}};
    }
    static juce::File homeFolder(const char* name)
    {
        auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
        folder.createDirectory();
        return folder;
    }

    std::vector<juce::int64> ids;
    std::unique_ptr<ImportRecordingView> view;
};

TEST_F(TrackLibraryModes, UnanalysedOnlyListsTheUnanalysedTracksUntilTheSearchIsCleared)
{
    // The text is set only so that the switch to unanalysed tracks can be seen to clear it.
    view->setSearchText("a");
    view->showUnanalysedTracks();
    EXPECT_TRUE(view->isShowingUnanalysedOnly());
    EXPECT_TRUE(view->getSearchText().isEmpty());
    EXPECT_EQ(view->getRows(), toolIds("SELECT track_id FROM tracks WHERE NOT (track_flags & 2)"));
    EXPECT_EQ(view->getRows().size(), 2u);

    // Analysis of one of them (written as the analyser writes it) takes it out at the next progress signal.
    {
        // The lock lives only in this block and is released before the flush and the view's next
        // query. The column bit limits the update to track_flags.
        MusicRepository::WriteLock lock(*repository);
        auto record = *repository->getTrack(lock, ids[0], false);
        record.track_flags = 2;
        repository->updateTrack(lock, ids[0], record, trackColumnBit(TrackColumn::track_flags), false);
    }
    repository->flush();
    // The rows are read right after the signal with no messages run between, so in this state the
    // view has to query again before the call returns.
    view->analyzerQueueChanged();
    EXPECT_TRUE(view->isShowingUnanalysedOnly());
    EXPECT_EQ(view->getRows(), std::vector<juce::int64>{ids[3]});

    // Clearing the search also leaves the unanalysed list, although there is no search text at
    // this point.
    view->clearSearch();
    EXPECT_FALSE(view->isShowingUnanalysedOnly());
    EXPECT_EQ(view->getRows(), ids);
}

TEST_F(TrackLibraryModes, TheComputerViewImportsDroppedAudioFilesAndFolders)
{
    const auto songs = homeFolder("songs");
    songs.getChildFile("deep").createDirectory();
    // The file is empty, so the view's interest can't rest on audio content. It lies one folder
    // down, so the dragged folder has to be searched in depth.
    songs.getChildFile("deep/a.mp3").create();
    const auto notes = homeFolder("notes");
    notes.getChildFile("read.txt").create();
    EXPECT_TRUE(view->isInterestedInFileDrag({songs.getFullPathName()}));
    // One audio file among the dragged paths is enough, even beside a folder that has none.
    EXPECT_TRUE(view->isInterestedInFileDrag({notes.getFullPathName(), songs.getChildFile("deep/a.mp3").getFullPathName()}));
    EXPECT_FALSE(view->isInterestedInFileDrag({notes.getFullPathName()}));

    view->fileDragEnter({songs.getFullPathName()}, 10, 10);
    EXPECT_TRUE(highlighted());
    // The drop only queues the import, which then runs from the message loop. The note is thus
    // still empty directly after the call.
    view->filesDropped({songs.getFullPathName()}, 10, 10);
    EXPECT_TRUE(view->imports.isEmpty()) << "the import waits for the drop's event to return";
    // The import that is already running refuses this one; the drop swallows its exception.
    ASSERT_TRUE(runMessagesUntil([&] { return !view->imports.isEmpty(); }, 5000));
    EXPECT_EQ(view->imports, juce::StringArray(songs.getFullPathName() + " recursive"));
    EXPECT_FALSE(highlighted());
}

TEST_F(TrackLibraryModes, DragsHighlightTheTableWhileTheyHoverAndKeepItsSelection)
{
    view->showTrack(ids[2]);
    // The empty list shows that entering highlights the table without looking at the files again.
    view->fileDragEnter({}, 10, 10);
    EXPECT_TRUE(highlighted());
    view->fileDragExit({});
    EXPECT_FALSE(highlighted());
    EXPECT_EQ(view->getSelectedTrackIds(), std::vector<juce::int64>{ids[2]});

    // Item drags are told apart by their description: cases from a device light up the table,
    // tracks from a device do not.
    const auto deviceCases = details("<cases source=\"device\"><case localID=\"1\"/></cases>");
    view->itemDragEnter(details("<tracks source=\"device\"><track localID=\"1\"/></tracks>"));
    EXPECT_FALSE(highlighted()) << "the computer view takes no tracks";
    view->itemDragEnter(deviceCases);
    EXPECT_TRUE(highlighted());
    view->itemDragExit(deviceCases);
    EXPECT_FALSE(highlighted());
    // A drop is not followed by an exit, so itemDropped has to take the highlight away itself.
    view->itemDragEnter(deviceCases);
    view->itemDropped(deviceCases);
    EXPECT_FALSE(highlighted());
}

TEST_F(TrackLibraryModes, TheViewSwitchesItsTablesDragDescriptionsOffAndOn)
{
    view->showTrack(ids[1]);
    auto& table = *view->getTrackTable();
    view->setDragEnabled(false);
    // The track is still selected here, so the empty description comes from the switch and not
    // from a lack of tracks.
    EXPECT_TRUE(table.getDragSourceDescription({}).toString().isEmpty());
    view->setDragEnabled(true);
    // The row set passed in is empty, yet the description names ids[1]: it is built from the
    // selection and not from the argument.
    EXPECT_EQ(parseTrackDragDescription(table.getDragSourceDescription({}).toString()),
              std::vector<juce::int64>{ids[1]});
}
} // namespace
