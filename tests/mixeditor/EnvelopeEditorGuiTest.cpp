// The envelope editor in a window of the test's own process, driven by xdotool: a dragged node puts
// the pointer back on the curve, a short press leaves the pointer where it is.
#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/PointerLocation.h"
#include "tests/mixeditor/support/RecordingBlockLayout.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace envelope_window
{
class SilentListener : public IEnvelopeEditListener
{
public:
    void envelopeEditStarted(EnvelopeComponent*, int, double) override { ++started; }
    void envelopePointChanged(EnvelopeComponent*, int, double, double) override {}
    void envelopeEditEnded(EnvelopeComponent*, int) override { ++ended; }
    int started = 0;
    int ended = 0;
};

// A selected block of a transition 1000 samples long with the fade-out (0, 0.2), (500, 0.8),
// (1000, 0.2) in an editor of 201 x 101 pixels at (20, 20) of the window: x is position / 5.
class EnvelopeEditorGui : public testing::Test
{
protected:
    EnvelopeEditorGui()
    {
        window.addAndMakeVisible(layout);
        layout.setBounds(window.getLocalBounds());
        transition.setLength(1000);
        transition.prepare(64, false);
        for (auto [position, value] : {std::pair{0.0, 0.2}, {500.0, 0.8}, {1000.0, 0.2}})
            transition.addPoint(position, value, true);
        layout.lane.addAndMakeVisible(block);
        block.setBounds(20, 20, 201, 101);
        block.addAndMakeVisible(editor);
        editor.setRange(0, 1000);
        editor.setBounds(0, 0, 201, 101);
        editor.setEnvelope(transition.getFadeEnvelope(false)); // the fade exists once the transition is prepared
        layout.select({&block});
    }

    // Where a point of the editor lies inside the window.
    juce::Point<int> inWindow(juce::Point<int> editorPixel) { return window.getLocalPoint(&editor, editorPixel); }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Envelope probe", {100, 100, 300, 160}};
    RecordingBlockLayout layout;
    TransitionAudioProcess transition;
    PositionedComponent block{"fade", &layout, &transition, juce::Colours::red, IPositionedComponent::transitionItem,
                              false};
    SilentListener listener;
    EnvelopeComponent editor{listener, nullptr, juce::Colours::red, false, 1.0};
};

TEST_F(EnvelopeEditorGui, ANodeDraggedDownLeavesThePointerOnTheCurve)
{
    const auto id = window.show();
    dragDownAndRelease(id, inWindow({100, 20}), 0);

    Envelope& fade = *transition.getFadeEnvelope(false);
    double position = 0.0, value = 0.0;
    fade.getPoint(1, position, value);
    EXPECT_LT(value, 0.8);
    expectPointerOnCurve(editor, fade, 1);
    EXPECT_EQ(listener.started, listener.ended);
}

TEST_F(EnvelopeEditorGui, AShortPressOnTheLineEndsItsEditAndLeavesThePointer)
{
    const auto id = window.show();
    const auto onLine = inWindow({50, 50}); // halfway up the first segment
    xtools::mouseMove(id, onLine.x, onLine.y);
    probe_window::letMessagesRun(150);
    xtools::buttonDown();
    xtools::mouseMove(id, onLine.x + 1, onLine.y - 3);
    xtools::buttonUp();
    probe_window::letMessagesRun(300);
    EXPECT_EQ(pointerLocation(), window.localPointToGlobal(onLine + juce::Point<int>(1, -3)));
    EXPECT_GT(listener.started, 0);
    EXPECT_EQ(listener.started, listener.ended);
    EXPECT_FALSE(editor.isEditing());
}
} // namespace envelope_window
