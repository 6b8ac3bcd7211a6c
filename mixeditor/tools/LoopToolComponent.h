#pragma once

#include "mixeditor/tools/PositionToolComponent.h"
#include "mixmodel/tools/LoopAudioProcess.h"

#include <functional>
#include <vector>

// The loop block. In length mode it is one pass, resized like any block. In repetitions mode it
// shows a line at every iteration boundary; dragging its right edge adds or removes whole
// iterations (stopping at a neighbour), and dragging in its body shifts an iteration's offsets (at
// a boundary the pass end, inside an iteration the whole pass). A re-loop repeats part of the loop
// before it: dragging its end edge snaps its length to that loop's length divided by a power of two.
// Loops collide with loops, other kinds only with a loop's first iteration. Menu changes of the
// loop are undo steps.
class LoopToolComponent : public PositionToolComponent
{
public:
    static constexpr juce::uint32 colour = 0xffffff00;
    enum MenuItem
    {
        reLoopItem = 1,
        lengthItem = 2,
        repetitionsItem = 3,
    };
    // Pixels on either side of a boundary line that grab the boundary.
    static constexpr int boundaryGrabPixels = 3;

    LoopToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);

    // The event, or null once it is gone.
    LoopAudioProcess* getLoop() const;
    // Where the iterations start, in the clip's source time (the position map's segments of this
    // loop, one per pass); none without a clip.
    const std::vector<double>& refreshBoundaries();
    // The iteration boundary at the block's pixel x: true with index = i - 1 when x lies within
    // boundaryGrabPixels of boundary i; else false with index = (first boundary right of x) - 1,
    // or the boundary count - 1 when none is.
    bool findIterationBoundary(int x, int& index);
    int getIterationIndex() const { return iterationIndex; }
    bool isIterationDrag() const { return iterationDrag; }

    // ToolComponent.
    void updateTitle() override;

    // PositionedComponent.
    void paint(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void updateMouseCursor(const juce::MouseEvent& e) override;
    void eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue) override;
    void applyDragPosition(double position, bool move, bool trimStart) override;
    bool overlapsRange(double start, double end, PositionedComponent* other) override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
    void handlePopupMenuResult(int id) override;

protected:
    // An iteration drag changes the clip's play-out length too.
    bool endEdgeWasDragged() const override;

private:
    // The block pixel of a boundary (source time of the clip).
    int boundaryPixel(double boundary);
    int toPixels(double length);
    // The press of a body drag: which iteration's offsets it edits, or none (refused).
    void pressIteration(int x);
    void startIterationDrag();
    void dragIterationOffsets(int dx);
    void dragIterations(int dx);
    juce::MouseCursor::StandardCursorType loopCursorAt(int x, int y);
    // Menu results: the loop changed as one undo step, which marks the mix changed.
    void changeLoopUndoable(const std::function<void()>& change);
    void toggleReLoop();
    void switchToLengthMode();

    std::vector<double> boundaries;
    bool iterationDrag = false;
    int iterationIndex = -1;
    bool insideIteration = false;
    LoopAudioProcess::OffsetPair savedOffsets;
    double offsetLimit = 0.0;
    int startIterations = 1;
    int pixelsPerIteration = 1;
};
