// A loop of four one-second iterations in repetitions mode on a 20-second tone clip, in a mix view of
// the test's own window showing 20 seconds over 1000 pixels: its iteration lines judged on a
// screenshot, and its right edge dragged one loop length with xdotool.
#include "app/lookandfeel/Shades.h"
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/tools/LoopToolComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace loop_window
{
constexpr double second = 44100.0;
constexpr int pixelsPerSecond = 50;

// The colours ("RRGGBB") of one row of the window, from x over width pixels, as ImageMagick lists them.
std::vector<std::string> rowOf(const std::string& window, int x, int y, int width)
{
    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "loop-row.png";
    probe_window::letMessagesRun();
    xtools::screenshot(file);
    const xtools::Geometry geometry = xtools::windowGeometry(window);
    const std::string crop = std::to_string(width) + "x1+" + std::to_string(geometry.x + x) + "+"
                             + std::to_string(geometry.y + y);
    std::istringstream lines(runTool("convert", {file.string(), "-crop", crop, "+repage", "txt:-"}));
    std::vector<std::string> row;
    for (std::string line; std::getline(lines, line);)
        if (const auto hash = line.find(" #"); hash != std::string::npos && line.size() >= hash + 8)
            row.push_back(juce::String(line.substr(hash + 2, 6)).toUpperCase().toStdString());
    return row;
}

class LoopBlockGui : public WithToneTracks<SequencerClips>
{
protected:
    LoopBlockGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
        auto mix = toneMix({{0, 20}});
        AudioClip* clip = vexolin::audioengine::processesOfType<AudioClip>(mix->getTracks()).front();
        loop = new LoopAudioProcess();
        loop->setStart(2 * second, false, false, false);
        loop->setLength(second);
        loop->setMode(false);
        loop->setIterations(4);
        loop->prepare(64, true);
        clip->addProcess(loop);
        sequencer->setDocument(std::move(mix));
        sequencer->setVisibleRange(0.0, 20 * second);
    }

    LoopToolComponent& block() { return dynamic_cast<LoopToolComponent&>(*loop->getAttachedComponent()); }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Loop probe", {100, 100, 1000 + SequencerComponent::volumeStripWidth, 300}};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    LoopAudioProcess* loop = nullptr; // owned by the mix
};

TEST_F(LoopBlockGui, IterationLinesStandAtTheBoundariesAndADraggedRightEdgeAddsAnIteration)
{
    const auto id = window.show();
    LoopToolComponent& loopBlock = block();
    block().updateBounds();
    probe_window::letMessagesRun();
    ASSERT_EQ(loopBlock.getWidth(), 4 * pixelsPerSecond);
    ASSERT_EQ(loopBlock.getTitleText(), "Loop (x4)");

    // Lines at the three inner boundaries (the outer two lie under the block's edges), none between.
    const std::string line =
        darkShadeColour(juce::Colour(LoopToolComponent::colour), 1).toDisplayString(false).toUpperCase().toStdString();
    const auto origin = window.getLocalPoint(&loopBlock, juce::Point<int>());
    for (const int row : {PositionedComponent::headerHeight + 4, loopBlock.getHeight() / 2, loopBlock.getHeight() - 3})
    {
        const std::vector<std::string> colours = rowOf(id, origin.x, origin.y + row, loopBlock.getWidth());
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(loopBlock.getWidth()));
        std::vector<int> lineColumns;
        for (int x = 2; x < loopBlock.getWidth() - 2; ++x)
            if (colours[static_cast<std::size_t>(x)] == line)
                lineColumns.push_back(x);
        EXPECT_EQ(lineColumns, (std::vector<int>{pixelsPerSecond, 2 * pixelsPerSecond, 3 * pixelsPerSecond}))
            << "row " << row;
    }

    // The right edge dragged one loop length to the right.
    const juce::Point<int> edge = origin + juce::Point<int>(loopBlock.getWidth() - 2, loopBlock.getHeight() / 2);
    probe_window::dragInSteps(id, edge, edge + juce::Point<int>(pixelsPerSecond, 0));
    EXPECT_EQ(loop->getIterations(), 5);
    EXPECT_EQ(block().getTitleText(), "Loop (x5)");
    EXPECT_DOUBLE_EQ(loop->getVisibleEnd(), 7 * second);
}
} // namespace loop_window
