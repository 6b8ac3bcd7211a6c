#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/playback/DeckRenderer.h"
#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"
#include "mixeditor/sequencer/CuePreloadRing.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/sequencer/SequencerLayoutComponent.h"
#include "mixeditor/sequencer/ViewGlide.h"
#include "mixeditor/sequencer/VolumeMuteComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <deque>
#include <mutex>

class ArrowsComponent;
class ExtPositionAudioProcess;
class MixDocument;

// The timeline view of one mix (the mix editor's) or of one track (the player's), and the engine
// process that plays it: placed first in its stream node's chain, it renders the document's clips
// onto mixer decks 0 and 1 and runs the crossfades between them (DeckRenderer). It owns the visible
// range every timeline view converts with, eases the view along with the play position, and hands
// cue preloads to the audio thread through its ring. Its children: the sequencer layout, the scroll
// arrows and the volume strip at the right edge.
//
// Making one (the variant's constructor, message thread):
//     bindToEngine();                    // finds the stream node, sizes the render buffers
//     setLayout(std::make_unique<SequencerLayoutComponent>(channelLayout));
//     initialise(isPlayer);              // joins the engine and the audio manager's block signal
// Only the render, drainCueFifo and hasClip run on the audio thread. The audio thread waits for the
// message thread only on documentLock, which the message thread holds for a pointer swap or a scan
// of the clips; a replaced document is freed after the lock is left. The audio output must be
// stopped before the sequencer is destroyed.
class SequencerComponent : public ScreenPositionConverter,
                           public juce::AsyncUpdater,
                           public juce::Component,
                           public vexolin::audioengine::AudioProcess,
                           public ISequencerComponent
{
public:
    using PreloadCuePosition = CuePreloadRing::PreloadCuePosition;

    static constexpr int volumeStripWidth = 15;

    // minimumSeconds: the shortest total length the view shows (0.1 for both variants).
    SequencerComponent(vexolin::audioengine::AudioManager* audioManager, double minimumSeconds,
                       CuePreloadRing::Sleep cueRetrySleep = {});
    // Writes "AutoScroll" and "VinylMode" to the settings and leaves the engine.
    ~SequencerComponent() override;

    // ScreenPositionConverter.
    bool toPixel(double position, double& x, bool relative) override;
    bool toPixelRounded(double position, int& x, bool relative) override;
    bool toPosition(int x, double& position, bool relative) override;
    void getVisibleRange(double& start, double& end) override;
    int getWidthInPixels() override;
    void getTotalRange(double& start, double& end) override;
    bool setVisibleRange(double start, double end) override;
    void setHoldScroll(bool hold) override;
    void stopGlide() override;
    double getPixelsPerSample() override;
    double getSamplesPerPixel() override;
    int lengthToPixels(double length) override;
    int positionToPixel(double position) override;
    double pixelsToLength(int pixels) override;

    // The view. positionChanged takes every play position the stream node reports.
    virtual void positionChanged(double position);
    virtual void clearDocument();
    // Shows the document, clears the undo history and renders it from the next block on.
    void setDocument(std::unique_ptr<MixDocument> document) override;
    virtual void zoomToFit();
    virtual void initialise(bool isPlayer);
    // Sizes the render buffers to the engine block; variants then find their stream node.
    virtual void bindToEngine();

    // ISequencerComponent.
    bool hasClip(AudioClip* clip) override;
    IChannelLayoutComponent* getChannelLayout() override;
    PositionAudioProcess* getStreamProcess() override;
    bool isPlaying() override;
    void setPlaying(bool playing) override;
    void adjustVolume(float delta) override;
    void bringTypeToFront(int type) override;

    // The title of the time bar; a plain title puts the play-position label back at x 5.
    void setTitle(const juce::String& text);
    const juce::String& getTitle() const { return title; }
    // The x in pixels left of which the play-position label never starts (the mix panel keeps it
    // right of the mix name).
    void setPlayPositionLabelOffset(double offset);
    double getPlayPositionLabelOffset() const { return playPositionLabelOffset; }

    bool isAutoScroll() const { return autoScroll; }
    bool isGliding() const { return glide.isGliding(); }
    // Off also ends a glide.
    void setAutoScroll(bool on);
    // The larger of the channel layout's content length and the minimum length.
    double getTotalLength();
    // Moves the view to start keeping its span, within 0 .. the total length.
    void scrollTo(double start);
    // For a track added to the document: preloads the start and the end of each of its clips.
    void preloadCues(std::int64_t trackId, bool added);
    // Producer of the cue ring (message thread); the track blocks use it too.
    void queueCuePreload(AudioClip* clip, std::int32_t position, std::int32_t slot);
    // Consumer of the cue ring (audio thread, before every block): preloads the clips that the
    // current document still holds and drops the requests for any other.
    void drainCueFifo();
    const vexolin::audioengine::DeckRenderer& getDecks() const { return decks; }

    // Emitted with the new visible range, on the message thread.
    lite::signals::Signal<void(double start, double end)> visibleRangeChanged;

    // The engine process, on the audio thread.
    bool prepare(int blockSize, bool realtime) override;
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext,
                 vexolin::audioengine::EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    void setLayout(std::unique_ptr<SequencerLayoutComponent> sequencerLayout);
    void handleAsyncUpdate() override;
    // Replaces the rendered document under documentLock; the previous one is released after it.
    void setDocumentLocked(std::shared_ptr<MixDocument> next);
    // Whether the current document holds the clip; the caller holds documentLock.
    bool documentHolds(AudioClip* clip);
    void onItemsChanged();
    // Connects the time bar, the play marker and the label to the range signal, and the time bar to
    // the language-changed signal.
    void connectPlayPositionViews();
    // The time bar's title with the play-position label's left limit that goes with it.
    void showTitle(const juce::String& text, double labelOffset);
    SequencerChannelLayout* channelLayout();

    vexolin::audioengine::AudioManager* const audioManager;
    ExtPositionAudioProcess* streamNode = nullptr; // found by bindToEngine; not owned
    CuePreloadRing cueRing;

private:
    const double minimumLength;
    double visibleStart = 0.0;
    double visibleEnd;
    double lastTotalLength = 0.0;
    bool autoScroll = true;
    juce::String title;
    double playPositionLabelOffset = 5.0;
    ViewGlide glide;
    bool holdScroll = false;
    std::mutex rangeLock;
    std::shared_ptr<MixDocument> document;
    std::mutex documentLock;
    vexolin::audioengine::DeckRenderer decks;
    std::unique_ptr<SequencerLayoutComponent> layout;
    std::unique_ptr<ArrowsComponent> arrows;
    std::unique_ptr<VolumeMuteComponent> volumeMute;
    lite::signals::ScopedConnection positionConnection;
    lite::signals::ScopedConnection tickConnection;
    std::deque<lite::signals::ScopedConnection> viewConnections; // to the layout and the arrows
};
