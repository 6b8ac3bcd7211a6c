// The control tool bar in a window of its own under the test's display, over a fake main window and
// a recording track library: the mini-window toggles, the view button, the search field's place, and
// the search typed, cleared, translated, stored and stood in for while the window resizes.
#include "app/toolbars/ControlToolBarComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <array>

namespace control_toolbar_gui
{
using probe_window::letMessagesRun;

// 398 wide, and offset from the window's corner, so a point in the bar has to be shifted before it
// can be clicked.
const juce::Rectangle<int> barArea(10, 20, 1000 - 602, 30);

// The main window as the bar sees it: a window of its own with the bar in it.
class FakeMainWindow : public probe_window::ProbeWindow, public ControlToolBarHost
{
public:
    FakeMainWindow() : ProbeWindow("Control bar probe", {40, 40, 420, 80}) {}

    bool isMixViewShown() const override { return mixView; }
    void showMixView() override { mixView = true; }
    void showPlayerView() override { mixView = false; }
    // index must be 0 to 3: the array is read without a range check. The order is that of the
    // names in the toggle test, MIXES, CASES, EDITOR, DEVICE.
    bool isMiniWindowOpen(int index) const override { return open[static_cast<std::size_t>(index)]; }
    void openMiniWindow(int index, bool shouldOpen) override { open[static_cast<std::size_t>(index)] = shouldOpen; }
    juce::Component& mainComponent() override { return *this; }

    bool mixView = true;
    std::array<bool, 4> open{};
};

// The computer track library that records each search text it is given.
class RecordingLibrary
{
public:
    RecordingLibrary()
    {
        // ON_CALL only sets what the mocks answer; NiceMock lets calls without an expectation pass
        // in silence.
        ON_CALL(holder, getTrackLibraryComponent).WillByDefault(testing::Return(&tracks));
        ON_CALL(tracks, setSearchText).WillByDefault([this](const juce::String& text) { searches.add(text); });
        // The holder is shared by the whole process, so the bar finds this library without being
        // handed it.
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&holder);
    }
    // Withdrawn before the mocks are destroyed, or the shared holder would keep a dangling
    // pointer.
    ~RecordingLibrary() { VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr); }

    testing::NiceMock<MockTrackLibraryComponent> tracks;
    testing::NiceMock<MockComputerLibraryHolderComponent> holder;
    juce::StringArray searches;
};

juce::Component& childNamed(juce::Component& parent, const juce::String& name)
{
    // Looks at direct children only, which is why the clear button is sought in the search field
    // and not in the bar.
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return *child;
    // Ends the test with the missing name instead of handing back a reference to nothing.
    throw std::logic_error("no child " + name.toStdString());
}

std::string storedSearch()
{
    // Reads the settings file itself, so it shows what reached the disk and not what the settings
    // object holds in memory. XPath's string() of no match is empty, so a missing value reads as
    // "".
    const auto value = runTool("xmllint", {"--xpath", "string(//VALUE[@name='Search']/@val)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    return value.substr(0, value.find('\n'));
}

class ControlToolBarGui : public testing::Test
{
protected:
    ControlToolBarGui()
    {
        // Set before the bar is built, so that it starts with these texts. There is no entry for
        // info_window_device, whose toggle then shows the bare key.
        setLanguage("\"search\" = \"Suche\"\n\"play\" = \"Spielen\"\n\"mix\" = \"Mischen\"\n"
                    "\"info_window_mixes\" = \"Mixe\"\n");
        bar = std::make_unique<ControlToolBarComponent>(main);
        main.addAndMakeVisible(*bar);
        bar->setBounds(barArea);
    }

    ~ControlToolBarGui() override
    {
        // The bar goes first, while the language, the library and the main window it refers to are
        // all still there.
        bar.reset();
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    static void setLanguage(const char* texts)
    {
        // JUCE owns the new mappings and deletes the ones before. false keeps the keys
        // case-sensitive.
        juce::LocalisedStrings::setCurrentMappings(
            new juce::LocalisedStrings(juce::String("language: Test\n") + texts, false));
    }

    juce::Component& search() { return childNamed(*bar, "NativeSearch"); }
    juce::Component& clearButton() { return childNamed(search(), "searchX"); }

    // A click at a point of the bar.
    void clickBar(juce::Point<int> at)
    {
        // Needs id, which stays empty until the test calls main.show().
        xtools::click(id, barArea.getX() + at.x, barArea.getY() + at.y);
        letMessagesRun(200);
    }
    void clickChild(const juce::String& name) { clickBar(childNamed(*bar, name).getBounds().getCentre()); }
    void clickSearch() { clickBar(search().getBounds().getCentre()); }
    // Letter by letter, as a hand types: the field reports each change once the letter is in.
    void typeLetters(const std::string& letters)
    {
        for (const char letter : letters)
        {
            // One letter at a time with messages run between, so each change leads to its own
            // search; typed in one go, several could merge.
            probe_window::type(id, std::string(1, letter));
            letMessagesRun(100);
        }
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    RecordingLibrary library;
    // Declared before bar, which is built with a reference to it.
    FakeMainWindow main;
    std::unique_ptr<ControlToolBarComponent> bar;
    std::string id;
};

TEST_F(ControlToolBarGui, TheTogglesOpenAndCloseTheMiniWindowsAndFollowTheirState)
{
    id = main.show();
    const char* const names[] = {"MIXES", "CASES", "EDITOR", "DEVICE"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(childNamed(*bar, names[i]).getBounds(), juce::Rectangle<int>(45 * i, 5, 45, 20)) << names[i];
        clickChild(names[i]);
        // Host and button are checked separately: one could change without the other.
        EXPECT_TRUE(main.open[static_cast<std::size_t>(i)]) << names[i];
        EXPECT_TRUE(dynamic_cast<juce::Button&>(childNamed(*bar, names[i])).getToggleState()) << names[i];
    }
    // A second click closes just this window; the other three stay open.
    clickChild("CASES");
    EXPECT_EQ(main.open, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_FALSE(dynamic_cast<juce::Button&>(childNamed(*bar, "CASES")).getToggleState());
    EXPECT_EQ(dynamic_cast<juce::Button&>(childNamed(*bar, "MIXES")).getButtonText(), "Mixe");
    // A key without a translation is shown as it is.
    EXPECT_EQ(dynamic_cast<juce::Button&>(childNamed(*bar, "DEVICE")).getButtonText(), "info_window_device");

    // From the bar to the host. The lines after it go the other way: the host's state changes
    // behind the bar's back, and followMiniWindow makes the button catch up.
    bar->setMiniWindowShown(3, false);
    EXPECT_FALSE(main.open[3]);
    EXPECT_FALSE(dynamic_cast<juce::Button&>(childNamed(*bar, "DEVICE")).getToggleState());
    main.open[1] = true;
    bar->followMiniWindow(1);
    EXPECT_TRUE(dynamic_cast<juce::Button&>(childNamed(*bar, "CASES")).getToggleState()) << "a window opened elsewhere";
}

TEST_F(ControlToolBarGui, TheViewButtonNamesTheOtherViewAndSwitchesToIt)
{
    id = main.show();
    // The component's name stays MIX while its text changes, so the reference and the lookup hold
    // for both views.
    auto& view = dynamic_cast<juce::Button&>(childNamed(*bar, "MIX"));
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(191, 5, 45, 20));
    // The mix view is shown at the start, so the button offers the player.
    EXPECT_EQ(view.getButtonText(), "Spielen");
    clickChild("MIX");
    EXPECT_FALSE(main.mixView);
    EXPECT_EQ(view.getButtonText(), "Mischen");
    EXPECT_FALSE(view.getToggleState());
    clickChild("MIX");
    EXPECT_TRUE(main.mixView);
    EXPECT_EQ(view.getButtonText(), "Spielen");
}

TEST_F(ControlToolBarGui, TheSearchFieldKeepsToTheRightEdgeButNeverCloserThanElevenPixelsToTheViewButton)
{
    // The view button ends at 191 + 45 = 236, and 11 more gives the least x, 247. From the right
    // the field keeps 36 pixels: 600 - 36 - 130 = 434. At 398 that would be 232, so 247 wins.
    for (const auto& [width, x] : {std::pair{390, 247}, {1000 - 602, 247}, {600, 434}, {1440, 1274}})
    {
        bar->setSize(width, 30);
        EXPECT_EQ(search().getBounds(), juce::Rectangle<int>(x, 4, 130, 21)) << width;
    }
}

TEST_F(ControlToolBarGui, TheSearchShowsThePlaceholderUntilClickedAndFiltersAtEachLetterUntilCleared)
{
    id = main.show();
    auto& searchField = dynamic_cast<NativeSearchField&>(search());
    EXPECT_EQ(searchField.getText(), "Suche");
    EXPECT_FALSE(clearButton().isVisible());

    clickSearch();
    // The placeholder has to go at the click, or the letters typed next would be added to it.
    EXPECT_EQ(searchField.getText(), "");
    typeLetters("abc");
    EXPECT_EQ(library.searches.joinIntoString("|"), "a|ab|abc");
    EXPECT_TRUE(clearButton().isVisible());

    typeLetters(" ");
    // The space still starts a search, but with the same text as before.
    EXPECT_EQ(library.searches[library.searches.size() - 1], "abc") << "the text is trimmed";

    // Emptied so that the count below covers the click on the clear button alone.
    library.searches.clear();
    // The button's bounds are relative to the search field, so the field's position in the bar is
    // added.
    clickBar(clearButton().getBounds().getCentre() + search().getPosition());
    EXPECT_EQ(library.searches.joinIntoString("|"), "");
    // The joined text is empty both for no search and for one empty search; the size tells them
    // apart, and it takes one empty search to show the whole library again.
    EXPECT_EQ(library.searches.size(), 1);
    EXPECT_FALSE(clearButton().isVisible());
    EXPECT_EQ(searchField.getText(), "");
}

TEST_F(ControlToolBarGui, ALanguageChangeReplacesTheOldPlaceholderButKeepsUserText)
{
    id = main.show();
    auto& searchField = dynamic_cast<NativeSearchField&>(search());
    // New mappings alone change no component; the texts follow at refreshTexts. The mixes key is
    // left out, so its toggle falls back to the key.
    setLanguage("\"search\" = \"Recherche\"\n\"play\" = \"Jouer\"\n");
    bar->refreshTexts();
    EXPECT_EQ(searchField.getText(), "Recherche");
    EXPECT_EQ(dynamic_cast<juce::Button&>(childNamed(*bar, "MIX")).getButtonText(), "Jouer");
    EXPECT_EQ(dynamic_cast<juce::Button&>(childNamed(*bar, "MIXES")).getButtonText(), "info_window_mixes");

    // Puts the text in as the user's own without searching, so the next refresh must not take it
    // for a placeholder.
    bar->setSearchTextQuietly("love");
    setLanguage("\"search\" = \"Search\"\n");
    bar->refreshTexts();
    EXPECT_EQ(searchField.getText(), "love");
    EXPECT_TRUE(library.searches.isEmpty()) << "nothing of this filters the library";
}

TEST_F(ControlToolBarGui, GoingStoresTheUsersSearchButNeverThePlaceholder)
{
    settings::getUserSettings().setValue(settings::keys::search, "earlier");
    // Leaves no stored search, so a placeholder written by the bar would show up as a new key.
    settings::getUserSettings().removeValue(settings::keys::search);
    // Destroying the bar is what stores the search. The field still shows its placeholder here.
    bar.reset();
    EXPECT_EQ(storedSearch(), "");
    // Beside the empty text in the file, the key itself must be absent from the settings in
    // memory.
    EXPECT_FALSE(settings::getUserSettings().containsKey(settings::keys::search));

    bar = std::make_unique<ControlToolBarComponent>(main);
    bar->setSearchTextQuietly("night drive");
    // Goes before the file is read, as nothing is asserted about a search stored earlier than
    // that.
    bar.reset();
    EXPECT_EQ(storedSearch(), "night drive");
}

TEST_F(ControlToolBarGui, ResizingTheMainWindowShowsTheDrawnCopyUntilTwoHundredMillisecondsAfterTheLastResize)
{
    id = main.show();
    auto& searchField = search();
    // Child 0 is the real edit field and child 2 the label drawn in its place; a change in the
    // order of the children breaks this test.
    auto& edit = *searchField.getChildComponent(0);
    auto* label = dynamic_cast<juce::Label*>(searchField.getChildComponent(2));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_FALSE(label->isVisible());

    for (const int width : {430, 440, 450})
    {
        xtools::resizeWindow(id, width, 80);
        // Well under the 200 ms, so the real field must not come back between two resizes.
        letMessagesRun(60);
        EXPECT_FALSE(edit.isVisible()) << width;
        EXPECT_TRUE(label->isVisible()) << width;
    }
    EXPECT_EQ(label->getText(), "Suche");
    // Past the 200 ms counted from the last resize, so the two have changed places again.
    letMessagesRun(300);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_FALSE(label->isVisible());
}
} // namespace control_toolbar_gui
