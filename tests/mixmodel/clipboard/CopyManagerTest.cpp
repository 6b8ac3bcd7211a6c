/*
 * Checks that the clipboard takes what the focused pane has selected and delivers it in the form
 * that the pane focused at paste time takes. Focus and selections are plain fields that a test
 * sets before each call: the fake component holds the pane, the library and case selections and
 * the device state, and the recording layout holds the selected clips. Clips copied from the mix
 * come back as new clips in a mix, or as a text description of their tracks in the case list.
 * Library and case tracks travel as ids.
 */
#include "exchange/drag/DragDescriptions.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clipboard/CopyManager.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/mixmodel/support/FakeVantrelleComponent.h"
#include "tests/mixmodel/support/RecordingLayout.h"
#include "tests/mixmodel/support/XmlForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pane = IVantrelleComponent::Pane;

constexpr double second = 44100.0;

// A mix of clips in the recording layout, the main component's panes as the test sets them, and a
// clipboard of its own.
class Clipboard : public ::testing::Test
{
protected:
    // Drops the process-wide repository holder, so that nothing a test put into it reaches the
    // next one.
    ~Clipboard() override { RepositoryHolder::deleteInstance(); }

    AudioClip& placeClip(double startSeconds, juce::int64 libraryId)
    {
        auto clip = std::make_unique<AudioClip>();
        clip->getLocalContext().setLibraryId(libraryId);
        clip->setStoredLength(5 * second);
        clip->setStart(startSeconds * second, false, false, false);
        return layout.place(std::move(clip));
    }

    // The selection is kept twice, as components in the layout and as a row count in the main
    // component, and the two have to agree. An empty list clears both.
    void select(std::initializer_list<PositionedEvent*> events)
    {
        layout.selection.clear();
        for (auto* event : events)
            layout.selection.push_back(event->getAttachedComponent());
        app.mixListSelectedRows = static_cast<int>(events.size());
    }

    // The clips of the mix that no test placed, in clip order.
    std::vector<AudioClip*> pastedClips(std::initializer_list<const PositionedEvent*> placed)
    {
        // An event that is no clip would enter this list as a null pointer, which the sort
        // dereferences, so apart from the placed events the mix must hold clips alone.
        std::vector<AudioClip*> pasted;
        for (std::size_t i = 0; i < layout.size(); ++i)
            if (std::find(placed.begin(), placed.end(), &layout.eventAt(i)) == placed.end())
                pasted.push_back(dynamic_cast<AudioClip*>(&layout.eventAt(i)));
        std::sort(pasted.begin(), pasted.end(),
                  [](AudioClip* a, AudioClip* b) { return a->getVisibleStart() < b->getVisibleStart(); });
        return pasted;
    }

    FakeVantrelleComponent app;
    RecordingLayout layout;
    CopyManager clipboard;
};

TEST_F(Clipboard, CopyingNothingLeavesItEmpty)
{
    placeClip(0, 7);
    app.focusedPane = Pane::computerTrackLibrary;
    app.librarySelection = {3};
    // Puts track ids on the clipboard first, so the empty copy from the mix below has something to
    // replace.
    clipboard.copy();
    app.focusedPane = Pane::mix;
    EXPECT_TRUE(clipboard.canPaste()) << "library tracks paste into the mix";

    EXPECT_FALSE(clipboard.canCopy());
    EXPECT_FALSE(clipboard.canCut());
    // Called although canCopy is false: with no clip selected, copy still clears the earlier
    // content.
    clipboard.copy();
    EXPECT_FALSE(clipboard.canPaste()) << "a copy from the mix replaces the track ids too";
    clipboard.paste();
    EXPECT_EQ(layout.size(), 1u);
    EXPECT_TRUE(app.mixListAdded.empty());
}

TEST_F(Clipboard, CopyAndPasteMakeNewClipsBesideTheOriginals)
{
    auto& original = placeClip(0, 7);
    const auto originalId = original.getSessionEventId();
    layout.cachedLength = 5 * second;
    app.focusedPane = Pane::mixList;
    select({&original});
    ASSERT_TRUE(clipboard.canCopy());
    clipboard.copy();
    select({});

    // Two pastes from one copy show that pasting does not use up the clipboard and that each paste
    // assigns new identifiers.
    clipboard.paste();
    clipboard.paste();
    const auto pasted = pastedClips({&original});
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_TRUE(layout.contains(&original));
    EXPECT_EQ(original.getSessionEventId(), originalId);
    for (auto* clip : pasted)
    {
        EXPECT_NE(clip->getSessionEventId(), originalId);
        EXPECT_EQ(clip->getLocalContext().getLibraryId(), 7);
    }
    EXPECT_NE(pasted[0]->getSessionEventId(), pasted[1]->getSessionEventId());
}

TEST_F(Clipboard, CutRemovesTheOriginalsOnlyWhenTheyArePasted)
{
    auto& original = placeClip(0, 7);
    const auto originalId = original.getSessionEventId();
    app.focusedPane = Pane::mix;
    select({&original});
    ASSERT_TRUE(clipboard.canCut());
    clipboard.cut();
    EXPECT_TRUE(layout.contains(&original));

    select({});
    clipboard.paste();
    // A single event left means that the paste both added a clip and removed the original; the
    // identifier below tells which of the two it is.
    ASSERT_EQ(layout.size(), 1u);
    auto* pasted = dynamic_cast<AudioClip*>(&layout.eventAt(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->getSessionEventId(), originalId);
    EXPECT_EQ(pasted->getLocalContext().getLibraryId(), 7);
}

TEST_F(Clipboard, ClipsKeepTheirSpacingAtTheEndOfTheMixOrBeforeTheClipAfterTheSelection)
{
    struct Case
    {
        const char* selectionAtPaste; // none, the clip at 10 s, the last clip
        double firstPastedAt;
    };
    // The clips start at 0, 10 and 30 s, the mix ends at 35 s, and the first two are copied. With
    // none or the last clip selected they land at 35 and 45. With the clip at 10 s selected, the
    // clip after it starts at 30, so they land at 30 and 40.
    for (const Case c : {Case{"none", 35}, Case{"second", 30}, Case{"last", 35}})
    {
        RecordingLayout mix;
        std::vector<AudioClip*> clips;
        for (const double start : {0.0, 10.0, 30.0})
        {
            auto clip = std::make_unique<AudioClip>();
            clip->setStoredLength(5 * second);
            clip->setStart(start * second, false, false, false);
            clips.push_back(&mix.place(std::move(clip)));
        }
        mix.cachedLength = 35 * second;
        app.focusedPane = Pane::mix;
        mix.selection = {clips[0]->getAttachedComponent(), clips[1]->getAttachedComponent()};
        app.mixListSelectedRows = 2;
        clipboard.copy();

        const std::string selection = c.selectionAtPaste;
        mix.selection.clear();
        if (selection != "none")
            mix.selection.push_back(clips[selection == "second" ? 1 : 2]->getAttachedComponent());
        clipboard.paste();

        std::vector<double> starts;
        // Index 3 is the first event after the three originals, since pasted clips are appended.
        for (std::size_t i = 3; i < mix.size(); ++i)
            starts.push_back(mix.eventAt(i).getVisibleStart() / second);
        EXPECT_EQ(starts, (std::vector<double>{c.firstPastedAt, c.firstPastedAt + 10})) << selection;
    }
}

TEST_F(Clipboard, AClipTheEditorRefusesGivesItsPlaceToTheNextOne)
{
    std::vector<AudioClip*> clips;
    for (const auto [start, id] : {std::pair{0.0, 1}, std::pair{10.0, 2}, std::pair{25.0, 3}})
        clips.push_back(&placeClip(start, id));
    layout.cachedLength = 30 * second;
    app.focusedPane = Pane::mix;
    select({clips[0], clips[1], clips[2]});
    clipboard.copy();
    select({});
    layout.accepts = [](PositionedEvent& event) {
        auto* clip = dynamic_cast<AudioClip*>(&event);
        return clip == nullptr || clip->getLocalContext().getLibraryId() != 2; // its track left the library
    };

    clipboard.paste();
    const auto pasted = pastedClips({clips[0], clips[1], clips[2]});
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->getLocalContext().getLibraryId(), 1);
    EXPECT_EQ(pasted[0]->getVisibleStart(), 30 * second);
    EXPECT_EQ(pasted[1]->getLocalContext().getLibraryId(), 3);
    // The copies would start at 30, 40 and 55 s, keeping the gaps of 10 and 15 s. The clip meant
    // for 40 is refused, so the third takes that place instead of 55.
    EXPECT_EQ(pasted[1]->getVisibleStart(), 40 * second);
}

TEST_F(Clipboard, APasteIntoTheMixClosesTheUndoTransaction)
{
    struct Step : juce::UndoableAction
    {
        explicit Step(int& undone) : undone(undone) {}
        bool perform() override { return true; }
        // Incrementing first makes the result true, so JUCE treats the step as undone and keeps
        // its history.
        bool undo() override { return ++undone > 0; }
        int& undone;
    };
    auto& original = placeClip(0, 7);
    app.focusedPane = Pane::mix;
    select({&original});
    clipboard.copy();
    // This is the shared instance, not one made for the test, so earlier steps have to be cleared
    // before counting.
    auto* undo = JuceUndoManager::getInstance();
    undo->clearUndoHistory();
    int undone = 0;
    undo->perform(new Step(undone), {}, false);
    clipboard.paste();
    undo->perform(new Step(undone), {}, false);

    // A single undo reaches just the step recorded after the paste. If the paste had left the
    // transaction open, both steps would run and undone would be 2.
    undo->undo();
    EXPECT_EQ(undone, 1);
    // The steps refer to the local counter and the shared manager outlives this test, so they have
    // to go before the counter does.
    undo->clearUndoHistory();
}

TEST_F(Clipboard, TracksCopiedFromTheMixPasteIntoACaseAsOneTracksDescription)
{
    auto& first = placeClip(0, 42);
    auto& second = placeClip(10, 7);
    layout.place(std::make_unique<MarkerPositionedEvent>(true));
    app.focusedPane = Pane::mix;
    // Selected against timeline order: the expected ids 7 and 42 follow this selection, not the
    // clips' positions. The unselected marker must not appear.
    select({&second, &first});
    clipboard.copy();

    app.focusedPane = Pane::caseList;
    ASSERT_TRUE(clipboard.canPaste());
    clipboard.paste();
    ASSERT_EQ(app.caseListAdded.size(), 1u);
    const auto description = app.caseListAdded[0];
    EXPECT_FALSE(description.containsAnyOf("\r\n"));
    // Joins the root name, the source, the number of children, the number of track elements and
    // the first two ids into one string. Both counts being 2 rules out children of another kind.
    EXPECT_EQ(xpathOf(description.toStdString(),
                      "concat(name(/*),' ',/tracks/@source,' ',count(/tracks/*),' ',count(/tracks/track),' ',"
                      "/tracks/track[1]/@localID,' ',/tracks/track[2]/@localID)"),
              "tracks computer 2 2 7 42");
}

TEST_F(Clipboard, LibraryTracksPasteIntoTheMixListAndTheConnectedDevice)
{
    app.focusedPane = Pane::computerTrackLibrary;
    EXPECT_FALSE(clipboard.canCopy());
    app.librarySelection = {5, 6};
    ASSERT_TRUE(clipboard.canCopy());
    EXPECT_FALSE(clipboard.canCut());
    EXPECT_FALSE(clipboard.canPaste());
    clipboard.copy();

    app.focusedPane = Pane::mixList;
    clipboard.paste();
    ASSERT_EQ(app.mixListAdded.size(), 1u);
    EXPECT_EQ(parseTrackDragDescription(app.mixListAdded[0]), (std::vector<juce::int64>{5, 6}));

    app.focusedPane = Pane::deviceLibraryTable;
    EXPECT_FALSE(clipboard.canPaste()) << "no device connected";
    // Called although canPaste is false, to show that paste itself drops nothing without a device.
    clipboard.paste();
    EXPECT_TRUE(app.deviceDropped.empty());

    app.deviceConnected = true;
    EXPECT_TRUE(clipboard.canPaste());
    clipboard.paste();
    ASSERT_EQ(app.deviceDropped.size(), 1u);
    EXPECT_TRUE(app.deviceDropped[0].endsWith(" at 0,0"));
}

TEST_F(Clipboard, ACaseSelectionIsCopiedAsTrackIds)
{
    app.focusedPane = Pane::caseList;
    app.caseSelection = {9};
    ASSERT_TRUE(clipboard.canCopy());
    clipboard.cut(); // a cut of case tracks takes them like a copy
    EXPECT_TRUE(clipboard.canPaste());
    clipboard.paste();
    ASSERT_EQ(app.caseListAdded.size(), 1u);
    EXPECT_EQ(parseTrackDragDescription(app.caseListAdded[0]), std::vector<juce::int64>{9});
}
} // namespace
