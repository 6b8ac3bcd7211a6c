#pragma once

#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixmodel/envelopes/Envelope.h"
#include "tests/app/ProbeWindow.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <sstream>
#include <string>

// The pointer's place on the screen as xdotool reads it.
inline juce::Point<int> pointerLocation()
{
    std::istringstream shell(runTool("xdotool", {"getmouselocation", "--shell"}));
    juce::Point<int> at;
    for (std::string line; std::getline(shell, line);)
    {
        if (line.rfind("X=", 0) == 0)
            at.x = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0)
            at.y = std::stoi(line.substr(2));
    }
    return at;
}

// With xdotool: a press at the window's point, a drag down by 30 pixels in three steps, a pause of
// holdMilliseconds and the release.
inline void dragDownAndRelease(const std::string& window, juce::Point<int> at, int holdMilliseconds)
{
    xtools::mouseMove(window, at.x, at.y);
    probe_window::letMessagesRun(150);
    xtools::buttonDown();
    probe_window::letMessagesRun(150);
    for (int step = 1; step <= 3; ++step)
    {
        xtools::mouseMove(window, at.x, at.y + 10 * step);
        probe_window::letMessagesRun(100);
    }
    if (holdMilliseconds > 0)
        probe_window::letMessagesRun(holdMilliseconds);
    xtools::buttonUp();
    probe_window::letMessagesRun(300);
}

// The system pointer lies within 2 pixels of the editor's curve at the point's position.
inline void expectPointerOnCurve(EnvelopeComponent& editor, Envelope& envelope, int pointIndex)
{
    double position = 0.0, value = 0.0;
    envelope.getPoint(pointIndex, position, value);
    const auto onCurve = editor.localPointToGlobal(editor.getMapping().pixelOf(position, envelope.getValueAt(position)));
    const auto pointer = pointerLocation();
    EXPECT_LE(std::abs(pointer.x - onCurve.x), 2) << pointer.toString() << " vs " << onCurve.toString();
    EXPECT_LE(std::abs(pointer.y - onCurve.y), 2) << pointer.toString() << " vs " << onCurve.toString();
}
