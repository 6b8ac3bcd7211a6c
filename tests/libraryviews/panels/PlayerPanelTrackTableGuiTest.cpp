// The player panel above the computer track table in a window of the test's own process, playing
// through the audio output into ALSA's file device read at the pace of play: an xdotool double click
// on a track plays its sox-made tone, the next track of the list follows at its end and sqlite3 reads
// the first track's play count; while the second plays, an xdotool drag of its cue marker stores the
// new cue.
#include "analysis/discid/DiscIdManager.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/timers/MessageThreadTimerDriver.h"
#include "libraryviews/panels/MixPanelLayout.h"
#include "libraryviews/panels/PlayerComponent.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"
#include "libraryviews/tracks/SequencerTrackPlayer.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/sequencer/PlayerSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/PacedFifoReader.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace player_panel_track_table
{
constexpr int windowWidth = 1000;
constexpr int tableTop = MixPanelLayout::sequencerHeight + 10;
constexpr double sampleRate = 44100.0;
constexpr double bytesPerSecond = sampleRate * 2 * sizeof(float);
constexpr double cueSeconds = 6.0;
// What was heard trails what was rendered by the pipe and the device's buffer (well under a second):
// each tone is judged from a second after its track started.
constexpr juce::int64 heardDelay = juce::int64(bytesPerSecond);

class PlayerPanelTrackTableGui : public SequencerClips
{
protected:
    PlayerPanelTrackTableGui()
    {
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        firstTrack = toneTrack("a_first", 4, 440);
        secondTrack = toneTrack("b_second", 12, 880);
        {
            const MusicRepository::WriteLock lock(*repository);
            tl::TrackMd record;
            record.cue_point = static_cast<juce::int64>(cueSeconds * sampleRate);
            repository->updateTrack(lock, secondTrack, record, trackColumnBit(TrackColumn::cue_point), true);
        }
        repository->flush();

        auto sequencer = std::make_unique<PlayerSequencerComponent>(&output);
        player = sequencer.get();
        panel = std::make_unique<PlayerComponent>(std::move(sequencer), std::make_unique<SequencerTrackPlayer>(*player, [] {}));
        window.addAndMakeVisible(*panel);
        panel->setBounds(0, 0, windowWidth, MixPanelLayout::sequencerHeight);
        view = std::make_unique<ComputerTrackLibraryComponent>(*repository, discIds);
        view->setSort(TrackColumn::title, false);
        view->clearFilter();
        view->refreshList();
        window.addAndMakeVisible(*view);
        view->setBounds(0, tableTop, windowWidth, window.getHeight() - tableTop);
    }
    ~PlayerPanelTrackTableGui() override
    {
        output.stop(); // while the pipe is still read, before the player leaves the engine
        player->setPlayerViewController(nullptr);
        view.reset();
        panel.reset();
        runDeferredDeletions();
    }

    juce::int64 toneTrack(const juce::String& title, int seconds, int hertz)
    {
        return addTrackAt(title, soxFile(title + ".wav", 44100, {std::to_string(seconds), "sine", std::to_string(hertz)}));
    }

    // The centre of a row's title cell, in window coordinates.
    juce::Point<int> titleCellOf(int row)
    {
        auto& listBox = view->getTrackTable()->getTableListBox();
        int columnId = firstTrackColumnId;
        while (trackColumnKind(columnId) != TrackColumn::title)
            ++columnId;
        return window.getLocalPoint(&listBox, listBox.getCellPosition(columnId, row, true).getCentre());
    }

    TrackComponent* shownTrackBlock()
    {
        auto& layout = dynamic_cast<ChannelLayoutComponent&>(*player->getChannelLayout());
        vexolin::audioengine::AudioProcess* process = nullptr;
        auto* clip = layout.getClipContainer().getProcess(0, &process) ? dynamic_cast<AudioClip*>(process) : nullptr;
        return clip != nullptr ? dynamic_cast<TrackComponent*>(layout.findComponentForEvent(*clip)) : nullptr;
    }

    // sox's statistics of one second of the left channel of what was heard, from the byte offset on.
    std::string heardStat(juce::int64 fromByte)
    {
        return runToolForReport("sox", {"-t", "f32", "-r", "44100", "-c", "2", heard.getFullPathName().toStdString(), "-n",
                                        "trim", std::to_string(double(fromByte) / bytesPerSecond), "1", "remix", "1",
                                        "stat"});
    }

    std::string column(const char* name, juce::int64 trackId)
    {
        return tool(std::string("SELECT ") + name + " FROM tracks WHERE track_id=" + std::to_string(trackId));
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    timing::MessageThreadTimerDriver timers; // runs the stream node's position reports, as the program does
    RecordingMessageBoxes boxes;
    const juce::File capture = homeFile("capture.raw");
    const juce::File heard = homeFile("heard.raw");
    const bool alsaPointed = pointAlsaAt(capture);
    vexolin::audioengine::AudioManager output;
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};
    probe_window::ProbeWindow window{"Player and track table probe", {40, 40, windowWidth, 560}};
    PlayerSequencerComponent* player = nullptr; // the panel's
    std::unique_ptr<PlayerComponent> panel;
    std::unique_ptr<ComputerTrackLibraryComponent> view;
    juce::int64 firstTrack = -1;
    juce::int64 secondTrack = -1;
};

TEST_F(PlayerPanelTrackTableGui, ADoubleClickedTrackIsHeardThenTheNextPlaysAndTheFirstIsCountedAndACueDragIsStored)
{
    ASSERT_TRUE(alsaPointed);
    const auto id = window.show();
    ASSERT_EQ(view->getRows(), (std::vector<juce::int64>{firstTrack, secondTrack}));
    // The null device would play far faster than real time: the capture is read at the pace of play.
    PacedFifoReader pace(capture, bytesPerSecond, heard);
    ASSERT_TRUE(pace.isReading());
    output.start();

    const auto cell = titleCellOf(0);
    runTool("timeout", {"10", "xdotool", "mousemove", "--window", id, std::to_string(cell.x), std::to_string(cell.y),
                        "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(runMessagesUntil([&] { return view->getCurrentTrackId() == firstTrack && player->isPlaying(); }, 5000));
    const juce::int64 firstHeardFrom = pace.copiedBytes();
    ASSERT_TRUE(runMessagesUntil([&] { return view->getCurrentTrackId() == secondTrack; }, 10000)) << "the next track";
    const juce::int64 secondHeardFrom = pace.copiedBytes();
    EXPECT_TRUE(player->isPlaying());

    // While the second track plays, its cue marker is dragged 100 pixels to the right.
    TrackComponent* block = shownTrackBlock();
    ASSERT_NE(block, nullptr);
    CueComponent& cue = block->getCueComponent();
    ASSERT_TRUE(cue.isShowing());
    const auto from = window.getLocalPoint(&cue, juce::Point<int>(cue.getWidth() / 2, cue.getHeight() / 2));
    const double samplesPerPixel = player->getSamplesPerPixel();
    probe_window::dragInSteps(id, from, from + juce::Point<int>(100, 0));
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(runMessagesUntil([&] { return pace.copiedBytes() > secondHeardFrom + 3 * heardDelay; },
                                 10000));
    output.stop();
    repository->flush();

    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().message;
    const std::string firstTone = heardStat(firstHeardFrom + heardDelay);
    EXPECT_NEAR(soxStatValue(firstTone, "Rough   frequency"), 440.0, 10.0) << firstTone;
    const std::string secondTone = heardStat(secondHeardFrom + heardDelay);
    EXPECT_NEAR(soxStatValue(secondTone, "Rough   frequency"), 880.0, 10.0) << secondTone;
    EXPECT_EQ(column("times_played", firstTrack), "1");
    EXPECT_EQ(column("times_played", secondTrack), "0");
    EXPECT_NEAR(std::stod(column("cue_point", secondTrack)), cueSeconds * sampleRate + 100 * samplesPerPixel, 3 * samplesPerPixel);
}
} // namespace player_panel_track_table
