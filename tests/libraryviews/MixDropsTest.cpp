// Mixes dropped between the computer and the device mix views, over the program's computer library
// and a device library in a folder of the test's HOME.
#include "libraryviews/mixes/DeviceMixLibraryComponent.h"
#include "libraryviews/mixes/IMixCopy.h"
#include "musicdb/holders/DeviceLocation.h"
#include "tests/exchange/support/StoredMix.h"
#include "tests/libraryviews/support/MixViewFixture.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <gtest/gtest.h>

namespace mix_drops
{
// Reports itself connected at any time and points at one fixed folder below the test's HOME, so
// the device repository opens on an ordinary local file.
class FolderDevice : public IDeviceLocation
{
public:
    bool isDeviceConnected() const override { return true; }
    // The slash at the end matters, because ensureDeviceFile appends the database name straight to
    // this path.
    juce::String getDeviceFolderPath() const override { return folder.getFullPathName() + "/"; }

    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("device/.Vantrelle");
};

// The device holder's copies as the views start them.
class RecordingMixCopy : public IMixCopy
{
public:
    void copyMixesToComputer(const std::vector<juce::int64>& mixIds) override { toComputer.push_back(mixIds); }
    void copyMixesToDevice(const std::vector<juce::int64>& mixIds, const std::vector<juce::int64>& trackIds) override
    {
        toDevice.push_back({mixIds, trackIds});
    }

    // One entry per call, not per mix: a single call with two ids is recorded as one inner vector
    // of two. The checks can therefore tell one batch from several separate copies.
    std::vector<std::vector<juce::int64>> toComputer;
    std::vector<std::pair<std::vector<juce::int64>, std::vector<juce::int64>>> toDevice;
};

// Wraps either mix view and keeps its constructors, but replaces openMix with a list of the ids
// asked for. A double click can then be checked without a mix being opened.
template <class View>
class RecordingOpens : public View
{
public:
    using View::View;
    void openMix(juce::int64 mixId) override { opened.push_back(mixId); }
    std::vector<juce::int64> opened;
};

class MixDrops : public MixViewFixture
{
protected:
    // Both views report to the same recorder, which keeps the two directions apart by the method
    // called.
    MixDrops()
    {
        view->setMixCopy(&copies);
        deviceView->setMixCopy(&copies);
        deviceView->setSize(600, 300);
    }
    // The order matters: the device view works on the repository, so it goes before the repository
    // is closed, and the holder's pointer to the location is cleared while the device member still
    // exists. Members are destroyed only after this body.
    ~MixDrops() override
    {
        deviceView.reset();
        RepositoryHolder::closeDeviceRepository();
        RepositoryHolder::setDeviceLocation(nullptr);
    }

    // Works on either library, since the repository is a parameter. The location is stored as
    // given, so a test that needs a real file has to create it.
    static juce::int64 addTrackTo(MusicRepository& repository, const juce::String& location)
    {
        tl::TrackMd track;
        track.title = "song";
        track.location = location;
        ScopedTransaction transaction(repository);
        const auto id = repository.insertTrack(transaction, track);
        transaction.commit();
        return id;
    }
    // A stored mix of clips of the tracks.
    static juce::int64 mixOf(MusicRepository& repository, const juce::String& name, const std::vector<juce::int64>& tracks)
    {
        MixDocument mix("");
        // Clips are laid end to end, one per list entry. Two tracks give the calls 0 and 44100,
        // then 44100 and 88200. A repeated id gives two clips of one track, and an empty list
        // stores a mix without clips.
        double start = 0;
        for (const auto trackId : tracks)
        {
            addClip(mix, start, start + 44100, trackId);
            start += 44100;
        }
        return storeMixDocument(repository, mix, name);
    }
    // Builds the drag description as XML text: a root element naming the source, with one child
    // per mix id. The source component is null and the position zero, so a view has only this text
    // to decide by.
    static juce::DragAndDropTarget::SourceDetails mixes(const juce::String& source, const std::vector<juce::int64>& ids)
    {
        juce::String text = "<mixs source=\"" + source + "\">";
        for (const auto id : ids)
            text << "<mix localID=\"" << juce::String(id) << "\"/>";
        return {text + "</mixs>", nullptr, {}};
    }
    std::vector<juce::String> boxTitles()
    {
        std::vector<juce::String> titles;
        for (const auto& shown : boxes.shown)
            titles.push_back(shown.title);
        return titles;
    }

    FolderDevice device;
    // The comma expression runs left to right: the holder learns the location, the library file is
    // made, and only then is the repository fetched and bound. It needs the device member built
    // first, and the device view below needs this reference, so the declaration order has to stay.
    MusicRepository& deviceLibrary = (RepositoryHolder::setDeviceLocation(&device), ensureDeviceFile(),
                                      *RepositoryHolder::getDeviceRepository());
    RecordingMixCopy copies;
    std::unique_ptr<RecordingOpens<DeviceMixLibraryComponent>> deviceView =
        std::make_unique<RecordingOpens<DeviceMixLibraryComponent>>(deviceLibrary, view.get());

private:
    // The device folder's library file, made before the holder opens it.
    void ensureDeviceFile()
    {
        device.folder.createDirectory();
        // The unnamed repository is destroyed at the end of the statement, leaving just the file
        // behind for the holder to open.
        MusicRepository(device.getDeviceFolderPath() + "music.db", MusicRepository::libraryFlags, 10, "x");
    }
};

// Drops two device mixes on the computer view at once, which shows that one incomplete mix does
// not hold back the others.
TEST_F(MixDrops, DeviceMixesWithAllTheirTracksAreCopiedAndTheOthersNamedInABox)
{
    const auto present = addTrackTo(deviceLibrary, "/music/a.mp3");
    const auto complete = mixOf(deviceLibrary, "complete", {present});
    // Only one track was added to the device library, so 999 refers to no row and makes this mix
    // incomplete.
    const auto broken = mixOf(deviceLibrary, "broken", {present, 999});

    ASSERT_TRUE(view->isInterestedInDragSource(mixes("device", {complete, broken})));
    EXPECT_FALSE(view->isInterestedInDragSource(mixes("computer", {complete})));
    view->itemDropped(mixes("device", {complete, broken}));

    // One call carrying one id: the broken mix was taken out of the batch before the copy started.
    EXPECT_EQ(copies.toComputer, (std::vector<std::vector<juce::int64>>{{complete}}));
    EXPECT_EQ(boxTitles(), std::vector<juce::String>{"transfer_to_computer_missing_track_in_mix_title"});
    EXPECT_FALSE(view->getMixTable()->getTableListBox().isDragOver()) << "the highlight is off";

    // Only the boxes are cleared. The recorder keeps its first call, so the second drop brings its
    // size to 2.
    boxes.shown.clear();
    view->itemDropped(mixes("device", {complete}));
    EXPECT_EQ(copies.toComputer.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

// The opposite direction, where the copy gets the track ids along with the mix ids.
TEST_F(MixDrops, AComputerMixWithoutTracksCopiesNothingAndAnotherGoesWithItsTracks)
{
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("song.mp3");
    // The track's location must lead to an existing file, as the drop of the full mix is expected
    // to show no box.
    ASSERT_TRUE(file.replaceWithText("a file that is there"));
    const auto trackId = addTrackTo(library, file.getFullPathName());
    const auto empty = mixOf(library, "empty", {});
    // Two clips of the same track, so the stored mix has a repeat for the copy's track list to
    // reduce to one id.
    const auto full = mixOf(library, "full", {trackId, trackId});

    ASSERT_TRUE(deviceView->isInterestedInDragSource(mixes("computer", {empty})));
    EXPECT_FALSE(deviceView->isInterestedInDragSource(mixes("device", {empty})));
    // A mix without tracks is accepted as a drag but ends quietly: no copy call and no box.
    deviceView->itemDropped(mixes("computer", {empty}));
    EXPECT_TRUE(copies.toDevice.empty());
    EXPECT_TRUE(boxes.shown.empty());

    deviceView->itemDropped(mixes("computer", {full}));
    ASSERT_EQ(copies.toDevice.size(), 1u);
    EXPECT_EQ(copies.toDevice[0].first, std::vector<juce::int64>{full});
    EXPECT_EQ(copies.toDevice[0].second, std::vector<juce::int64>{trackId}) << "each track once";
    EXPECT_TRUE(boxes.shown.empty());
}

// The same double click on row 0 goes to both kinds of view, and only the computer view may pass
// it on to openMix.
TEST_F(MixDrops, ADoubleClickOpensOnlyComputerMixes)
{
    mixOf(deviceLibrary, "device mix", {});
    deviceView->refreshMixList();
    auto& deviceTable = *deviceView->getMixTable();
    deviceTable.cellDoubleClicked(0, 2, mouseEventAt(deviceTable, 10, 40, leftButton, 2));
    EXPECT_TRUE(deviceView->opened.empty());

    // The fixture's own view does not record openings, so a second view over the same library is
    // made in the recording wrapper.
    RecordingOpens<ComputerMixLibraryComponent> computer(library);
    const auto mixId = addMix("computer mix");
    computer.refreshMixList();
    computer.getMixTable()->cellDoubleClicked(0, 2, mouseEventAt(*computer.getMixTable(), 10, 40, leftButton, 2));
    EXPECT_EQ(computer.opened, std::vector<juce::int64>{mixId});
}
} // namespace mix_drops
