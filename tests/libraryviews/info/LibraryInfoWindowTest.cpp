// The info windows of the library frames over real libraries: the table's rows and counts (judged by
// sqlite3), the tabs its rows show, the size line, and the device window's eject.
#include "analysis/discid/DiscIdManager.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/frames/ComputerLibraryComponent.h"
#include "libraryviews/frames/DeviceLibraryComponent.h"
#include "libraryviews/info/DeviceInfoWindow.h"
#include "libraryviews/info/LibraryInfoWindow.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "tests/exchange/sync/LibrarySyncFixture.h"
#include "tests/libraryviews/support/DeviceHolderParts.h"
#include "tests/libraryviews/support/TableEvents.h"

#include <gtest/gtest.h>

namespace
{
// Puts library frames over the fixture's two libraries and works through their info windows: rows
// are selected or clicked in the table, and the frame's visible tab shows the result. Counts are
// compared with separate SQL queries on the same library. The helpers below reach the table and
// name the tab in view.
class LibraryInfo : public DeviceHolderParts, public LibrarySyncFixture
{
protected:
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};

    // The cast to a reference throws if the frame's info window is of another type, so a wrong
    // window fails the test instead of giving a null table.
    static LibraryInfoTableComponent& tableOf(LibraryComponent& frame)
    {
        return dynamic_cast<LibrarySizeInfoWindow&>(*frame.getInfoWindow()).getTable();
    }

    // The unanalysed row has no tab of its own: it is the track tab with a filter on. That is why
    // mixes and cases are ruled out before the filter is asked.
    static juce::String shownTab(LibraryComponent& frame)
    {
        if (frame.getMixTab()->isVisible())
            return "mixes";
        if (frame.getCaseTab()->isVisible())
            return "cases";
        return frame.getTrackTab()->isShowingUnanalysedOnly() ? "unanalysed" : "tracks";
    }

    // The window painted once, as the screen would: its size line is read during the paint.
    static juce::String paintedSize(LibrarySizeInfoWindow& window)
    {
        window.createComponentSnapshot(window.getLocalBounds());
        return window.getSizeValue().getText();
    }
};

TEST_F(LibraryInfo, TheComputerTableCountsAsSqliteDoesWithTheUnanalysedTracksLast)
{
    const auto ids = addAnalysedTracks(3);
    // One of the three tracks loses its flags, so the last row should count 1.
    changeComputerTrack(ids[0], trackColumnBit(TrackColumn::track_flags), [](tl::TrackMd& track) { track.track_flags = 0; });
    storeMix(*computer, "Mix", {ids[1]});
    tl::CaseMd box;
    box.name = "Case";
    computer->insertCase(box);
    ComputerLibraryComponent frame(*computer, discIds);
    auto& table = tableOf(frame);

    ASSERT_EQ(table.getNumRows(), 4);
    table.refreshCounts();
    const auto number = [this](const std::string& sql) { return juce::int64(std::stoll(computerQuery(sql))); };
    EXPECT_EQ(table.getCount(0), number("SELECT count(*) FROM tracks;"));
    EXPECT_EQ(table.getCount(1), number("SELECT count(*) FROM cases;"));
    EXPECT_EQ(table.getCount(2), number("SELECT count(*) FROM mixes;"));
    // A track counts as unanalysed when bit 2 of its flags is clear, whatever the other bits hold.
    EXPECT_EQ(table.getCount(3), number("SELECT count(*) FROM tracks WHERE (track_flags & 2) = 0;"));
    // The fixed number guards against the table and the query agreeing on a wrong count, such as
    // 0.
    EXPECT_EQ(table.getCount(3), 1);
}

TEST_F(LibraryInfo, EachRowShowsItsTabAndAClickOnTheSelectedRowShowsItAgain)
{
    ComputerLibraryComponent computerFrame(*computer, discIds);
    DeviceLibraryComponent deviceFrame(*device, volumes, nullptr, [] { return juce::int64(0); });
    auto& deviceTable = tableOf(deviceFrame);
    EXPECT_EQ(deviceTable.getNumRows(), 3) << "the device has no unanalysed row";
    deviceTable.getTableListBox().selectRow(2);
    EXPECT_EQ(shownTab(deviceFrame), "mixes");
    // Calls the handler with the row that means unanalysed on the computer. On the device it has
    // to be ignored, leaving the mixes in view.
    deviceTable.selectedRowsChanged(3);
    EXPECT_EQ(shownTab(deviceFrame), "mixes") << "no fourth row on the device";

    auto& table = tableOf(computerFrame);
    const char* tabs[] = {"tracks", "cases", "mixes", "unanalysed"};
    // Row 0 comes last so that it is a real change of selection and has to bring the tracks back
    // from another tab. Each row number is also the index of its expected name in tabs.
    for (int row : {3, 1, 2, 0})
    {
        table.getTableListBox().selectRow(row);
        EXPECT_EQ(shownTab(computerFrame), tabs[row]) << row;
    }
    // Changes the tab but leaves row 0 selected. Selecting it again would be no change, so the
    // click itself has to bring the tracks back.
    computerFrame.showCases();
    ASSERT_TRUE(table.getTableListBox().isRowSelected(0));
    table.cellClicked(0, 2, mouseEventAt(table, 20, 30, leftButton));
    EXPECT_EQ(shownTab(computerFrame), "tracks") << "a click on the selected tracks row";
}

TEST_F(LibraryInfo, AfterStartUpTheFirstRowIsSelectedAndTheTracksShow)
{
    ComputerLibraryComponent frame(*computer, discIds);
    // Moves away from the tracks, so that seeing them at the end is the work of the first row's
    // selection.
    frame.showMixes();
    auto& table = tableOf(frame);
    EXPECT_EQ(table.getTableListBox().getNumSelectedRows(), 0);
    // The selection is made later, from the message loop. Directly after construction no row is
    // selected, as the check above shows.
    runMessagesUntil([&] { return table.getTableListBox().isRowSelected(0); }, 2000);
    EXPECT_TRUE(table.getTableListBox().isRowSelected(0));
    EXPECT_EQ(shownTab(frame), "tracks");
}

TEST_F(LibraryInfo, TheSizeLineGivesGigabytesWithOneDecimal)
{
    ComputerLibraryComponent frame(*computer, discIds);
    // The frame must have a size for its info window to have an area that can be painted.
    frame.setSize(800, 400);
    auto& window = dynamic_cast<LibraryInfoWindow&>(*frame.getInfoWindow());
    EXPECT_EQ(paintedSize(window), "0.0") << "an empty library";
}

TEST_F(LibraryInfo, TheFrameWindowsAreFilledDarkWithTheirSeparatorsAboveTheBottomLines)
{
    ComputerLibraryComponent computerFrame(*computer, discIds);
    DeviceLibraryComponent deviceFrame(*device, volumes, nullptr, [] { return juce::int64(0); },
                                       {{}, [] { return juce::String("1.20"); }});
    struct Case
    {
        LibraryComponent& frame;
        int separatorAboveBottom;
    };
    // At a height of 400 the separators lie at y = 400 - 26 = 374 for the computer and 400 - 74 =
    // 326 for the device. Three pixels below each one the fill is sampled.
    for (const Case each : {Case{computerFrame, 26}, Case{deviceFrame, 74}})
    {
        each.frame.setSize(800, 400);
        auto& window = *each.frame.getInfoWindow();
        const auto image = window.createComponentSnapshot(window.getLocalBounds());
        EXPECT_EQ(image.getPixelAt(160, 400 - each.separatorAboveBottom + 3).getARGB(), 0xff181818u);
        EXPECT_EQ(image.getPixelAt(160, 400 - each.separatorAboveBottom).getARGB(), juce::Colour(39, 39, 39).getARGB());
        EXPECT_EQ(image.getPixelAt(100, 399).getARGB(), 0xff000000u);
    }
    auto& deviceWindow = dynamic_cast<DeviceInfoWindow&>(*deviceFrame.getInfoWindow());
    EXPECT_EQ(deviceWindow.getEjectButton().getBounds(), juce::Rectangle<int>(10, 370, 75, 20));
    EXPECT_EQ(deviceWindow.getEjectButton().getButtonText(), juce::translate("eject"));
    // From y = 1 a height of 325 ends at 326, exactly where the device window's separator lies.
    EXPECT_EQ(deviceWindow.getTable().getBounds(), juce::Rectangle<int>(0, 1, 169, 325));
}

// Runs an eject from the button to the holder. The holder is made, registered in the shared
// VantrelleHolder and then told to look for the device, so a frame with an eject button exists
// before the test body starts. The control's dismounts flag decides how the eject ends.
class DeviceEject : public LibraryInfo
{
protected:
    DeviceEject()
    {
        makeHolder(*link, volumes);
        VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(holder.get());
        holder->checkDevice();
    }
    ~DeviceEject() override
    {
        // The shared instance gives up its pointer before the holder it points to is destroyed.
        VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(nullptr);
        holder.reset();
    }

    // A click on the frame's eject button, then the messages it posts.
    void clickEject()
    {
        auto* frame = holder->getLibraryComponent();
        // In a helper a failed ASSERT returns from the helper alone. The calling test goes on with
        // its own checks.
        ASSERT_NE(frame, nullptr);
        auto& window = dynamic_cast<DeviceInfoWindow&>(*static_cast<LibraryComponent*>(frame)->getInfoWindow());
        window.getEjectButton().triggerClick();
        // Both the click and the work it posts run from the message loop, which is given the full
        // 200 ms.
        runMessagesUntil([] { return false; }, 200);
    }
};

TEST_F(DeviceEject, AFailedEjectIsReportedAndTheDeviceLibraryComesBack)
{
    // Makes the control refuse the dismount. It must be set before the click that asks for it.
    control.dismounts = false;
    clickEject();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("could_not_unmount_vantrelle_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("could_not_unmount_vantrelle_message"));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::none);
    // The library has to be back in view after the refusal, since the device is still mounted.
    EXPECT_NE(holder->getLibraryComponent(), nullptr);
    EXPECT_TRUE(holder->isDeviceConnected());
}

TEST_F(DeviceEject, ASuccessfulEjectTakesTheDeviceFrameAwayWithoutABox)
{
    clickEject();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(holder->getLibraryComponent(), nullptr);
    // The frame's disappearance alone would not prove an eject. The recorded request shows that
    // the volume control was really asked to dismount.
    EXPECT_TRUE(control.requests.contains("dismount"));
}
} // namespace
