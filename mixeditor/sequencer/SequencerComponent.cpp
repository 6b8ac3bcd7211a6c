#include "mixeditor/sequencer/SequencerComponent.h"

#include "app/timeline/ArrowsComponent.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "audioengine/streaming/CaterpillarBuffer.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessBuffer;

namespace
{
constexpr juce::uint32 backgroundColour = 0xff262626;
constexpr juce::uint32 bottomLineColour = 0xff404040;
constexpr int arrowsHeight = 40;
// Each deck's resampler handles up to this rate (the fast search speeds).
constexpr double resamplerMaxRate = 256.0;
} // namespace

SequencerComponent::SequencerComponent(vexolin::audioengine::AudioManager* manager, double minimumSeconds,
                                       CuePreloadRing::Sleep cueRetrySleep)
    : juce::Component("Sequencer"),
      AudioProcess("SequencerComponent"),
      audioManager(manager),
      cueRing(std::move(cueRetrySleep)),
      minimumLength(vexolin::audioengine::getEngineSampleRate() * minimumSeconds),
      visibleEnd(minimumLength),
      decks(resamplerMaxRate, vexolin::audioengine::getEngineBlockSize())
{
}

SequencerComponent::~SequencerComponent()
{
    tickConnection.disconnect();
    juce::PropertiesFile& stored = settings::getUserSettings();
    stored.setValue(settings::keys::autoScroll, autoScroll);
    if (streamNode != nullptr)
        stored.setValue(settings::keys::vinylMode, streamNode->isVinylMode());
    positionConnection.disconnect();
    viewConnections.clear();
    volumeMute.reset();
    arrows.reset();
    layout.reset();
    setDocumentLocked(nullptr);
    if (streamNode != nullptr)
        streamNode->removeProcess(this, false);
}

// --- The converter ---

bool SequencerComponent::toPixel(double position, double& x, bool relative)
{
    const double width = getWidthInPixels();
    x = (position - (relative ? 0.0 : visibleStart)) * width / (visibleEnd - visibleStart);
    return x >= 0.0 && x < width;
}

bool SequencerComponent::toPixelRounded(double position, int& x, bool relative)
{
    double exact = 0.0;
    toPixel(position, exact, relative);
    x = static_cast<int>(exact + 0.5);
    return x >= 0 && x < getWidthInPixels();
}

bool SequencerComponent::toPosition(int x, double& position, bool relative)
{
    position = (relative ? 0.0 : visibleStart) + (visibleEnd - visibleStart) * x / getWidthInPixels();
    return relative || (position >= visibleStart && position < visibleEnd);
}

void SequencerComponent::getVisibleRange(double& start, double& end)
{
    start = visibleStart;
    end = visibleEnd;
}

int SequencerComponent::getWidthInPixels()
{
    return layout != nullptr ? layout->getWidth() : getWidth() - volumeStripWidth;
}

void SequencerComponent::getTotalRange(double& start, double& end)
{
    start = 0.0;
    end = getTotalLength();
}

bool SequencerComponent::setVisibleRange(double start, double end)
{
    visibleStart = std::max(start, 0.0);
    visibleEnd = std::min(visibleStart + (end - start), getTotalLength());
    visibleRangeChanged.emit(visibleStart, visibleEnd);
    return true;
}

void SequencerComponent::setHoldScroll(bool hold)
{
    const std::lock_guard guard(rangeLock);
    if (hold == holdScroll)
        return;
    holdScroll = hold;
    stopGlide();
}

void SequencerComponent::stopGlide()
{
    glide.stop();
}

double SequencerComponent::getPixelsPerSample()
{
    return getWidthInPixels() / (visibleEnd - visibleStart);
}

double SequencerComponent::getSamplesPerPixel()
{
    return (visibleEnd - visibleStart) / getWidthInPixels();
}

int SequencerComponent::lengthToPixels(double length)
{
    // The default rounding mode rounds ties to even.
    return static_cast<int>(std::nearbyint(length * getWidthInPixels() / (visibleEnd - visibleStart)));
}

int SequencerComponent::positionToPixel(double position)
{
    return lengthToPixels(position - visibleStart);
}

double SequencerComponent::pixelsToLength(int pixels)
{
    return pixels * getSamplesPerPixel();
}

double SequencerComponent::getTotalLength()
{
    const double content = channelLayout() != nullptr ? channelLayout()->getCachedLength() : 0.0;
    return std::max(content, minimumLength);
}

void SequencerComponent::scrollTo(double start)
{
    // The start is clamped at 0 before the end is placed, so that the span stays at the left end too.
    const double span = visibleEnd - visibleStart;
    visibleEnd = std::min(getTotalLength(), span + std::max(start, 0.0));
    visibleStart = std::max(visibleEnd - span, 0.0);
    visibleRangeChanged.emit(visibleStart, visibleEnd);
}

// --- Following the play position ---

void SequencerComponent::positionChanged(double position)
{
    const bool follows = streamNode != nullptr && !streamNode->isScrubbing() && visibleEnd < getTotalLength()
                         && visibleStart <= position && position < visibleEnd && autoScroll
                         && (channelLayout() == nullptr || !channelLayout()->isEditInProgress());
    if (follows && glide.follow(position, visibleStart, visibleEnd))
        triggerAsyncUpdate();
}

void SequencerComponent::handleAsyncUpdate()
{
    const std::lock_guard guard(rangeLock);
    if (!holdScroll)
        scrollTo(glide.getTarget());
}

void SequencerComponent::setAutoScroll(bool on)
{
    autoScroll = on;
    if (!on)
        stopGlide();
}

void SequencerComponent::mouseDown(const juce::MouseEvent&)
{
    stopGlide();
}

void SequencerComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    stopGlide();
    if (TimeBarComponent* timeBar = layout != nullptr ? layout->getTimeBar() : nullptr)
        timeBar->mouseWheelMove(e.getEventRelativeTo(timeBar), wheel);
}

// --- The document ---

void SequencerComponent::clearDocument()
{
    if (channelLayout() != nullptr)
        channelLayout()->setDocument(nullptr);
    setDocumentLocked(nullptr);
}

void SequencerComponent::setDocument(std::unique_ptr<MixDocument> next)
{
    clearDocument();
    if (channelLayout() != nullptr)
        channelLayout()->setDocument(next.get());
    JuceUndoManager::getInstance()->clearUndoHistory();
    setDocumentLocked(std::move(next));
}

void SequencerComponent::setDocumentLocked(std::shared_ptr<MixDocument> next)
{
    std::shared_ptr<MixDocument> previous;
    {
        const std::lock_guard guard(documentLock);
        previous = std::exchange(document, std::move(next));
    }
    previous.reset(); // outside the lock: the audio thread never waits for a document's destruction
}

bool SequencerComponent::documentHolds(AudioClip* clip)
{
    if (document == nullptr)
        return false;
    auto& clips = document->getTracks();
    const std::lock_guard clipsLock(clips.getLock());
    AudioProcess* process = nullptr;
    for (int index = 0; clips.getProcess(index, &process); ++index)
        if (process == clip)
            return true;
    return false;
}

bool SequencerComponent::hasClip(AudioClip* clip)
{
    const std::lock_guard guard(documentLock);
    return documentHolds(clip);
}

void SequencerComponent::zoomToFit()
{
    if (channelLayout() != nullptr)
        channelLayout()->computeLength();
    setVisibleRange(0.0, getTotalLength());
}

void SequencerComponent::onItemsChanged()
{
    const double total = getTotalLength();
    if (total == lastTotalLength)
        return;
    lastTotalLength = total;
    if (layout != nullptr && layout->getTimeBar() != nullptr)
        layout->getTimeBar()->updateTotalTime();
    if (arrows != nullptr)
        arrows->updateArrowStates();
}

// --- Cue preloading ---

void SequencerComponent::preloadCues(std::int64_t trackId, bool added)
{
    if (!added)
        return;
    std::vector<AudioClip*> clipsOfTrack;
    {
        const std::lock_guard guard(documentLock);
        if (document == nullptr)
            return;
        auto& clips = document->getTracks();
        const std::lock_guard clipsLock(clips.getLock());
        AudioProcess* process = nullptr;
        for (int index = 0; clips.getProcess(index, &process); ++index)
            if (auto* clip = dynamic_cast<AudioClip*>(process); clip != nullptr && clip->getLibraryId() == trackId)
                clipsOfTrack.push_back(clip);
    }
    // Only this thread replaces the document, so the clips stay while the ring may make it wait.
    for (AudioClip* clip : clipsOfTrack)
    {
        queueCuePreload(clip, static_cast<std::int32_t>(clip->toEventPosition(clip->getVisibleStart())), 0);
        queueCuePreload(clip, static_cast<std::int32_t>(clip->toEventPosition(clip->getVisibleEnd())), 1);
    }
}

void SequencerComponent::queueCuePreload(AudioClip* clip, std::int32_t position, std::int32_t slot)
{
    cueRing.queue(clip, position, slot);
}

void SequencerComponent::drainCueFifo()
{
    PreloadCuePosition request{};
    while (cueRing.take(request))
    {
        const std::lock_guard guard(documentLock);
        if (!documentHolds(request.clip))
            continue;
        if (auto* buffer = request.clip->getCaterpillarBuffer())
            buffer->preloadCue(request.slot, request.position);
    }
}

// --- Engine binding and the render ---

void SequencerComponent::bindToEngine()
{
    decks.setBlockSize(vexolin::audioengine::getEngineBlockSize());
}

void SequencerComponent::setLayout(std::unique_ptr<SequencerLayoutComponent> sequencerLayout)
{
    layout = std::move(sequencerLayout);
    layout->addPlayPositionViews(streamNode, this);
    addAndMakeVisible(*layout);
}

SequencerChannelLayout* SequencerComponent::channelLayout()
{
    return layout != nullptr ? &layout->getChannelLayout() : nullptr;
}

void SequencerComponent::initialise(bool isPlayer)
{
    streamNode->insertProcess(this);
    positionConnection = streamNode->positionSignal.connect([this](double position) { positionChanged(position); });
    if (SequencerChannelLayout* lanes = channelLayout())
    {
        viewConnections.emplace_back(
            visibleRangeChanged.connect([lanes](double start, double end) { lanes->onVisibleRangeChanged(start, end); }));
        viewConnections.emplace_back(lanes->layoutChanged.connect([this] { zoomToFit(); }));
        viewConnections.emplace_back(lanes->itemsChanged.connect([this] { onItemsChanged(); }));
        viewConnections.emplace_back(
            lanes->trackChanged.connect([this](std::int64_t trackId, bool added) { preloadCues(trackId, added); }));
    }
    setDocument(std::make_unique<MixDocument>(""));
    arrows = std::make_unique<ArrowsComponent>(*this, streamNode);
    volumeMute = std::make_unique<VolumeMuteComponent>(audioManager, isPlayer);
    addAndMakeVisible(*arrows);
    addAndMakeVisible(*volumeMute);
    viewConnections.emplace_back(
        visibleRangeChanged.connect([this](double start, double end) { arrows->visibleRangeChanged(start, end); }));
    connectPlayPositionViews();
    visibleRangeChanged.emit(visibleStart, visibleEnd);
    tickConnection = audioManager->subBlockSignal.connect([this] { drainCueFifo(); });
}

void SequencerComponent::connectPlayPositionViews()
{
    if (layout == nullptr)
        return;
    PlayMarker* marker = layout->getPlayMarker();
    PlayPositionLabel* label = layout->getPlayPositionLabel();
    TimeBarComponent* timeBar = layout->getTimeBar();
    showTitle(title, playPositionLabelOffset); // what was set before the views existed
    viewConnections.emplace_back(
        visibleRangeChanged.connect([marker](double start, double end) { marker->setVisibleRange(start, end); }));
    viewConnections.emplace_back(
        visibleRangeChanged.connect([label](double start, double end) { label->setVisibleRange(start, end); }));
    viewConnections.emplace_back(
        visibleRangeChanged.connect([timeBar](double start, double end) { timeBar->onVisibleRangeChanged(start, end); }));
    if (auto* holder = GlobalParameterHolder::getInstance()) // none once deleted at shutdown
        viewConnections.emplace_back(
            holder->getLanguageChangedSignal().connect([timeBar](const juce::String&) { timeBar->refreshTotalTimeLabel(); }));
}

bool SequencerComponent::prepare(int blockSize, bool)
{
    if (blockSize != decks.getBlockSize())
        decks.setBlockSize(blockSize);
    return true;
}

void SequencerComponent::process(AudioProcessBuffer& in, AudioProcessBuffer& out,
                                 vexolin::audioengine::BlockContext* blockContext,
                                 vexolin::audioengine::EventBuffer* events)
{
    const std::lock_guard guard(documentLock);
    if (document == nullptr)
    {
        out.silent = true;
        return;
    }
    decks.render(*document, in, out, blockContext, events);
}

std::uint32_t SequencerComponent::getTypeCode() const
{
    return vexolin::audioengine::typeCode("xseq");
}

// --- Transport and volume ---

IChannelLayoutComponent* SequencerComponent::getChannelLayout()
{
    return channelLayout();
}

PositionAudioProcess* SequencerComponent::getStreamProcess()
{
    return streamNode;
}

bool SequencerComponent::isPlaying()
{
    return streamNode != nullptr && streamNode->getPlayMode() == PositionAudioProcess::Play;
}

void SequencerComponent::setPlaying(bool playing)
{
    if (streamNode != nullptr)
        streamNode->setPlayMode(playing ? PositionAudioProcess::Play : PositionAudioProcess::Stop);
}

void SequencerComponent::setTitle(const juce::String& text)
{
    showTitle(text, 5.0);
}

void SequencerComponent::showTitle(const juce::String& text, double labelOffset)
{
    title = text;
    if (layout != nullptr && layout->getTimeBar() != nullptr)
        layout->getTimeBar()->setTitle(text);
    setPlayPositionLabelOffset(labelOffset);
}

void SequencerComponent::setPlayPositionLabelOffset(double offset)
{
    playPositionLabelOffset = offset;
    if (layout != nullptr && layout->getPlayPositionLabel() != nullptr)
        layout->getPlayPositionLabel()->setLeftLimit(offset);
}

void SequencerComponent::adjustVolume(float delta)
{
    if (volumeMute != nullptr)
        volumeMute->adjustVolume(delta);
}

void SequencerComponent::bringTypeToFront(int type)
{
    if (channelLayout() != nullptr)
        channelLayout()->bringTypeToFrontOnAllLanes(type);
}

// --- Layout and drawing ---

void SequencerComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    if (layout != nullptr)
        layout->setBounds(0, 0, width - volumeStripWidth, height + 1);
    if (arrows != nullptr)
        arrows->setBoundsAndLayout(0, height - 38, width, arrowsHeight);
    if (volumeMute != nullptr)
        volumeMute->setBounds(width - volumeStripWidth, -1, volumeStripWidth, height - arrowsHeight + 2);
}

void SequencerComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
    g.setColour(juce::Colours::black);
    g.drawHorizontalLine(getHeight() + 1 - arrowsHeight, 0.0f, static_cast<float>(getWidth()));
    g.setColour(juce::Colour(bottomLineColour));
    g.drawHorizontalLine(getHeight() - 1, 0.0f, static_cast<float>(getWidth()));
}
