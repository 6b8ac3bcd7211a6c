#pragma once

#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/RecordingBlockLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// An envelope's (position, value) points in order.
using EnvelopePoints = std::vector<std::pair<double, double>>;

// The values of an envelope's points in order.
inline std::vector<double> valuesOf(Envelope& envelope)
{
    std::vector<double> values;
    for (int i = 0; i < envelope.getNumPoints(); ++i)
    {
        double position = 0.0, value = 0.0;
        envelope.getPoint(i, position, value);
        values.push_back(value);
    }
    return values;
}

// The editor's listener, recording each call as "started 1", "changed 1", "ended 1".
class RecordingEditListener : public IEnvelopeEditListener
{
public:
    void envelopeEditStarted(EnvelopeComponent*, int index, double) override { record("started", index); }
    void envelopePointChanged(EnvelopeComponent*, int index, double, double) override { record("changed", index); }
    void envelopeEditEnded(EnvelopeComponent*, int index) override { record("ended", index); }

    // The calls without repeated "changed" entries.
    std::vector<std::string> condensed() const
    {
        std::vector<std::string> out;
        for (const auto& call : calls)
            if (out.empty() || out.back() != call)
                out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;

private:
    void record(const char* what, int index) { calls.push_back(std::string(what) + " " + std::to_string(index)); }
};

// A left-button mouse event on the component, pressed at `down` and now at `now`.
inline juce::MouseEvent leftMouseEvent(juce::Component& on, juce::Point<int> down, juce::Point<int> now, int clicks = 1)
{
    const auto time = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            now.toFloat(), juce::ModifierKeys::leftButtonModifier,
            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
            &on, &on, time, down.toFloat(), time, clicks, down != now};
}

// The fade curve of a real transition 1000 samples long in an editor of 101 x 101 pixels over the
// range 0 .. 1000, inside a block of that transition on a recording layout: pixel x is position
// 10 x, pixel y is value 1 - y / 100.
class EnvelopeEditorFixture : public ::testing::Test
{
protected:
    using Points = EnvelopePoints;

    EnvelopeEditorFixture()
    {
        layout.setBounds(0, 0, 1000, 200);
        transition.setStart(0, false, false, false);
        transition.setLength(1000);
        transition.prepare(512, false);
        block = std::make_unique<PositionedComponent>("fade", &layout, &transition, juce::Colours::red,
                                                      IPositionedComponent::transitionItem, true);
        layout.lane.addAndMakeVisible(*block);
        block->setBounds(0, 0, 101, 101);
        editor = std::make_unique<EnvelopeComponent>(listener, nullptr, juce::Colours::red, false, 1.0);
        block->addAndMakeVisible(*editor);
        editor->setRange(0, 1000);
        editor->setBounds(0, 0, 101, 101);
        undo.clearUndoHistory();
    }
    ~EnvelopeEditorFixture() override
    {
        editor.reset();
        block.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    // Replaces the fade's points and shows the fade-in in the editor.
    void setFade(const Points& points)
    {
        transition.clearPoints();
        for (auto [position, value] : points)
            transition.addPoint(position, value, false);
        editor->setEnvelope(transition.getFadeEnvelope(true));
        undo.clearUndoHistory();
    }

    Points fadePoints()
    {
        Points out;
        Envelope& fade = *transition.getFadeEnvelope(true);
        for (int i = 0; i < fade.getNumPoints(); ++i)
        {
            double position = 0.0, value = 0.0;
            fade.getPoint(i, position, value);
            out.emplace_back(position, value);
        }
        return out;
    }

    static juce::MouseEvent mouse(juce::Component& on, juce::Point<int> down, juce::Point<int> now, int clicks = 1)
    {
        return leftMouseEvent(on, down, now, clicks);
    }

    // Press at `from`, drag to `to` in one step, release there; on the line, or on a node when given.
    void dragLine(juce::Point<int> from, juce::Point<int> to)
    {
        editor->mouseDown(mouse(*editor, from, from));
        editor->mouseDrag(mouse(*editor, from, to));
        editor->mouseUp(mouse(*editor, from, to));
    }
    void dragNode(int index, juce::Point<int> by)
    {
        EnvelopeNode& node = *editor->findNode(index);
        const juce::Point<int> centre{4, 4};
        node.mouseDown(mouse(node, centre, centre));
        node.mouseDrag(mouse(node, centre, centre + by));
        node.mouseUp(mouse(node, centre, centre + by));
    }
    // JUCE's order of a double-click: press, release, press, double-click, release.
    static void doubleClick(juce::Component& on, juce::Point<int> at)
    {
        on.mouseDown(mouse(on, at, at));
        on.mouseUp(mouse(on, at, at));
        on.mouseDown(mouse(on, at, at, 2));
        on.mouseDoubleClick(mouse(on, at, at, 2));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    RecordingBlockLayout layout;
    TransitionAudioProcess transition;
    std::unique_ptr<PositionedComponent> block;
    RecordingEditListener listener;
    std::unique_ptr<EnvelopeComponent> editor;
    JuceUndoManager& undo = *JuceUndoManager::getInstance();
};
