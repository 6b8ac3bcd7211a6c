// The library frames over real libraries: their tabs and layout, their status texts and the mini
// window settings of the holders.
#include "analysis/discid/DiscIdManager.h"
#include "app/status/StatusBarComponent.h"
#include "foundation/holders/LibraryViews.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/frames/ComputerLibraryComponent.h"
#include "libraryviews/frames/ComputerLibraryHolderComponent.h"
#include "libraryviews/frames/DeviceLibraryComponent.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "tests/exchange/sync/LibrarySyncFixture.h"
#include "tests/libraryviews/support/DeviceHolderParts.h"
#include "tests/support/LibraryViewMocks.h"

#include <gmock/gmock.h>

namespace
{
// Builds frames and holders over the fixture's computer and device libraries and reads back
// bounds, visibility and label texts. Most tests make the frame they need on the stack, after the
// library has been filled. The holder and the user settings outlast such a frame and need their
// own clean-up.
class LibraryFrame : public DeviceHolderParts, public LibrarySyncFixture
{
protected:
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};

    // The user settings are shared by the whole process. Removing both values gives later tests
    // the defaults again, even when a check failed halfway.
    ~LibraryFrame() override
    {
        settings::getUserSettings().removeValue(settings::keys::showEditorMiniWindow);
        settings::getUserSettings().removeValue(settings::keys::showDeviceMiniWindow);
    }

    // Collects the texts of the labels placed directly in the status bar, in child order. Other
    // children are skipped, so the comparisons cover the order of the figures as well as their
    // values.
    static juce::StringArray statusLines(LibraryComponent& frame)
    {
        juce::StringArray lines;
        for (auto* child : frame.getStatusBar().getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                lines.add(label->getText());
        return lines;
    }

    // Joins a figure and its translated caption with one space, as the labels are expected to show
    // them.
    static juce::String line(const juce::String& figure, const char* key) { return figure + " " + juce::translate(key); }
};

TEST_F(LibraryFrame, TabsFillTheRightOfTheInfoWindowAndOneShowsAtATime)
{
    ComputerLibraryComponent frame(*computer, discIds);
    frame.setSize(800, 400);
    // The info window takes the left 170 pixels, which leaves 800 - 170 = 630 for each tab. The
    // three tabs share one rectangle and differ in visibility.
    for (juce::Component* tab : std::initializer_list<juce::Component*>{frame.getTrackTab(), frame.getMixTab(), frame.getCaseTab()})
        EXPECT_EQ(tab->getBounds(), juce::Rectangle<int>(170, 0, 630, 400));
    EXPECT_EQ(frame.getInfoWindow()->getBounds(), juce::Rectangle<int>(0, 0, 170, 400));
    EXPECT_EQ(frame.getStatusBar().getPosition(), juce::Point<int>(17, 0));
    EXPECT_FALSE(frame.getStatusBar().isVisible());

    // Adds one letter for each visible tab, so "m" also proves that the other two are hidden; two
    // tabs at once would give something like "tm".
    auto shown = [&frame] {
        return juce::String(frame.getTrackTab()->isVisible() ? "t" : "") + (frame.getMixTab()->isVisible() ? "m" : "")
               + (frame.getCaseTab()->isVisible() ? "c" : "");
    };
    EXPECT_EQ(shown(), "t") << "a new frame shows its tracks";
    frame.showMixes();
    EXPECT_EQ(shown(), "m");
    frame.showCases();
    EXPECT_EQ(shown(), "c");
    // The search is filled while the cases are showing, so that showTracks() has something to
    // clear.
    frame.getTrackTab()->setSearchText("Track 1");
    frame.showTracks();
    EXPECT_EQ(shown(), "t");
    EXPECT_EQ(frame.getTrackTab()->getSearchText(), "") << "the tracks row clears the search";
    frame.showUnanalysedTracks();
    EXPECT_TRUE(frame.getTrackTab()->isShowingUnanalysedOnly());
}

TEST_F(LibraryFrame, TheComputerStatusCountsTracksMixesAnalysedAndUnanalysed)
{
    auto ids = addAnalysedTracks(4);
    // Clearing the flags makes one of the four tracks count as unanalysed, which gives the 3 and 1
    // expected below.
    changeComputerTrack(ids[0], trackColumnBit(TrackColumn::track_flags), [](tl::TrackMd& track) { track.track_flags = 0; });
    storeMix(*computer, "Mix", {ids[1]});
    ComputerLibraryComponent frame(*computer, discIds);
    frame.setActive(true);
    EXPECT_TRUE(frame.getStatusBar().isVisible());
    EXPECT_EQ(statusLines(frame), juce::StringArray(juce::Array<juce::String>{line("4", "tracks_info_text"), line("1", "mixes_info_text"),
                                                     line("3", "analysed_info_text"), line("1", "unanalysed_info_text")}));
    frame.setActive(false);
    EXPECT_FALSE(frame.getStatusBar().isVisible());
}

TEST_F(LibraryFrame, TheDeviceStatusGivesSizeAndFreeRoomInGigabytesWithOneDecimal)
{
    struct Case
    {
        juce::int64 freeBytes;
        const char* shown;
    };
    // A gigabyte here is 2^30 bytes: 7 << 29 is 7 * 2^29, or 3.5 * 2^30, shown as "3.5". Counted
    // in units of 10^9 the same bytes would read 3.8.
    for (const Case each : {Case{0, "0.0"}, Case{(juce::int64(7) << 29), "3.5"}})
    {
        // The free room comes from the function passed in, so the result does not depend on the
        // disc the test runs on.
        DeviceLibraryComponent frame(*device, volumes, nullptr, [&] { return each.freeBytes; });
        frame.setActive(true);
        EXPECT_EQ(statusLines(frame), juce::StringArray(juce::Array<juce::String>{line("0", "tracks_info_text"), line("0", "mixes_info_text"),
                                                         line("0.0", "size_info_text"), line(each.shown, "free_info_text")}));
    }
}

TEST_F(LibraryFrame, TheMiniWindowsOpenAsTheirSettingsSay)
{
    ComputerLibraryHolderComponent computerHolder(*computer, discIds);
    // Without a stored value the computer window starts open, whereas the device window's default,
    // checked at the end, is closed.
    EXPECT_TRUE(computerHolder.isInitiallyOpen());
    settings::getUserSettings().setValue(settings::keys::showEditorMiniWindow, false);
    EXPECT_FALSE(computerHolder.isInitiallyOpen());

    makeHolder(*link, volumes);
    settings::getUserSettings().setValue(settings::keys::showDeviceMiniWindow, true);
    EXPECT_FALSE(holder->isInitiallyOpen()) << "no device frame";
    // Finds the fixture's mounted device without a volume notification. The setting has been true
    // since before this call, so the frame is what makes the difference.
    holder->checkDevice();
    ASSERT_NE(holder->getLibraryComponent(), nullptr);
    EXPECT_TRUE(holder->isInitiallyOpen());
    settings::getUserSettings().removeValue(settings::keys::showDeviceMiniWindow);
    EXPECT_FALSE(holder->isInitiallyOpen()) << "the device window stays closed by default";
    // The inherited holder would otherwise be destroyed after volumes, a member of this class that
    // it was made with.
    holder.reset();
}

TEST_F(LibraryFrame, TheDeviceLibraryIsRefreshedBeforeTheComputerLibrary)
{
    testing::NiceMock<MockLibraryComponent> computerFrame, deviceFrame;
    testing::NiceMock<MockComputerLibraryHolderComponent> computerHolder;
    testing::NiceMock<MockDeviceLibraryHolderComponent> deviceHolder;
    ON_CALL(computerHolder, getLibraryComponent).WillByDefault(testing::Return(&computerFrame));
    ON_CALL(deviceHolder, getLibraryComponent).WillByDefault(testing::Return(&deviceFrame));
    auto* slots = VantrelleHolder::getInstance();
    slots->setComputerLibraryHolderComponent(&computerHolder);
    slots->setDeviceLibraryHolderComponent(&deviceHolder);
    {
        // The expectations made in this block must be met in the order written: tracks, cases and
        // mixes of the device, then the same three of the computer.
        testing::InSequence order;
        EXPECT_CALL(deviceFrame.tracks, refresh());
        EXPECT_CALL(deviceFrame.cases, refresh());
        EXPECT_CALL(deviceFrame.mixes, refresh());
        EXPECT_CALL(computerFrame.tracks, refresh());
        EXPECT_CALL(computerFrame.cases, refresh());
        EXPECT_CALL(computerFrame.mixes, refresh());
    }
    refreshLibraryViews();
    // The slots belong to a shared instance and point to mocks on this test's stack. They are
    // emptied before those mocks go out of scope.
    slots->setComputerLibraryHolderComponent(nullptr);
    slots->setDeviceLibraryHolderComponent(nullptr);
}
} // namespace
