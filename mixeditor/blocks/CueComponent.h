#pragma once

#include "mixeditor/timeline/ClearableCueBlock.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/events/CuePositionedEvent.h"

#include <memory>

class AudioClip;
class TrackComponent;

// The red cue marker inside a track block: a line down the block with a small triangle, dragged
// sideways to move the track's cue point. Its event's positions are samples of the track's file.
// The cue itself is kept in the "cue_point" column of the track's row in the current library: above
// 0 a cue, 0 or -1 none. It outlives the mix: every mix and the player share it. Message thread.
class CueComponent : public PositionedComponent, public ClearableCueBlock
{
public:
    static constexpr juce::uint32 cueColour = 0xffff0000;
    static constexpr int markerWidth = 9;
    // What a cleared cue stores.
    static constexpr double noCue = -1.0;

    CueComponent(BlockLayout* layout, PositionedEvent* event, const juce::String& name);

    // The cue of the enclosing track's row; 0 when there is no row.
    double getStoredCue();
    // Writes the position, truncated toward zero, and flushes; then the mix's track blocks reload
    // their cues and the computer track library refreshes. Nothing for a track without a row.
    void storeCue(double position);
    bool hasStoredCue() { return getStoredCue() > 0.0; }
    // Stores no cue, and the track block hides its marker.
    void clearCue() override;
    // Moves the marker to the stored cue.
    void loadCue();
    // Moves the cue to the file position that the mix position plays, and stores it.
    void setCueAtTimeline(double timelinePosition);
    // The mix position that plays the cue.
    double getCueTimelinePosition();

    // PositionedComponent.
    // Centred on the cue, as high as the track block.
    void updateBounds() override;
    void dragFinished() override;
    double eventToTimeline(double x) override;
    double timelineToEvent(double x) override;
    double getTimelineScale() override;
    void reattachToEvent(bool attach) override;
    int getDragMode(const juce::MouseEvent&) override { return moveDrag; }
    // The left-right cursor everywhere, whatever the edges and the header would give a block.
    void updateMouseCursor(const juce::MouseEvent&) override {}
    bool hitTest(int, int) override { return true; }
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics&) override {}
    // The marker's width; the event spans as many file samples as the marker's pixels.
    void resized() override;

private:
    TrackComponent* findTrackBlock() const;
    AudioClip* findClip() const;

    const juce::Rectangle<int> markerShape{0, 35, markerWidth, 4};
};

// The cue block of a track block and its event, which the track block keeps and deletes.
struct CueBlock
{
    std::unique_ptr<CuePositionedEvent> event;
    std::unique_ptr<CueComponent> block;
};
// Made hidden inside the track block, which shows it once the cue is loaded.
CueBlock createCueBlock(TrackComponent& track, BlockLayout* layout);
