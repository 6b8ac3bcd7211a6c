// The track block's curve editors (tempo, key and volume of the clip) in the mix view: which one
// takes the mouse, where they lie, and what an edit of a curve tells the layout.
#include "mixeditor/blocks/TrackComponent.h"

#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/envelopes/Envelope.h"

#include <utility>

namespace
{
// A drag of the volume curve moves it half as far as the mouse, of the tempo and key curves a
// twentieth, so that small changes can be made.
constexpr double volumeDragScale = 0.5;
constexpr double tempoAndKeyDragScale = 0.05;
// Yellow darkened by a fifth: each channel divided by 1.2.
constexpr juce::uint8 keyCurveLevel = static_cast<juce::uint8>(255 / 1.2);
// The editors lie over the wave area, below the tool lane's title band.
constexpr int editorY = 2 * PositionedComponent::headerHeight;
} // namespace

void TrackComponent::createEnvelopeEditors(AudioClip& clip)
{
    const auto make = [&](EditedEnvelope kind, juce::Colour colour, double dragScale) {
        auto editor = std::make_unique<EnvelopeComponent>(*this, clip.getEnvelope(kind), colour, true, dragScale);
        addAndMakeVisible(*editor);
        addComponentListener(editor.get()); // keeps its value label inside the visible part of the block
        return editor;
    };
    volumeEditor = make(volumeEnvelope, juce::Colour(volumeCurveColour), volumeDragScale);
    tempoEditor = make(tempoEnvelope, juce::Colours::black, tempoAndKeyDragScale);
    keyEditor = make(keyEnvelope, juce::Colour(keyCurveLevel, keyCurveLevel, 0), tempoAndKeyDragScale);
    setEditedEnvelope(tempoEnvelope);
}

EnvelopeComponent* TrackComponent::getEnvelopeEditor(EditedEnvelope kind) const
{
    switch (kind)
    {
    case tempoEnvelope:
        return tempoEditor.get();
    case keyEnvelope:
        return keyEditor.get();
    case volumeEnvelope:
        return volumeEditor.get();
    }
    return nullptr;
}

void TrackComponent::setEditedEnvelope(EditedEnvelope edited)
{
    editedEnvelope = edited;
    for (const EditedEnvelope kind : {tempoEnvelope, keyEnvelope, volumeEnvelope})
        if (EnvelopeComponent* editor = getEnvelopeEditor(kind))
            editor->setEnabled(kind == edited);
}

void TrackComponent::bindEnvelopeEditors()
{
    AudioClip* clip = getClip();
    if (clip == nullptr || !withEnvelopes)
        return;
    for (const EditedEnvelope kind : {tempoEnvelope, volumeEnvelope, keyEnvelope})
        if (Envelope* curve = clip->getEnvelope(kind); getEnvelopeEditor(kind)->getEnvelope() != curve)
            getEnvelopeEditor(kind)->setEnvelope(curve);
}

void TrackComponent::placeEnvelopeEditors()
{
    AudioClip* clip = getClip();
    int trimmed = 0, untrimmed = 0;
    if (!withEnvelopes || clip == nullptr || !untrimmedSpan(trimmed, untrimmed))
        return;
    bindEnvelopeEditors();
    for (EnvelopeComponent* editor : {volumeEditor.get(), tempoEditor.get(), keyEditor.get()})
    {
        editor->setTopLeftPosition(-trimmed, editorY);
        editor->setWidthAndRangeEnd(untrimmed, static_cast<int>(clip->getLength()));
    }
}

void TrackComponent::bringEnvelopesToFront()
{
    for (EnvelopeComponent* editor : {volumeEditor.get(), tempoEditor.get(), keyEditor.get()})
        if (editor != nullptr)
            editor->toFront(false);
}

lite::signals::Connection TrackComponent::connectTempoEditFinished(std::function<void()> slot)
{
    return tempoEditFinished.connect(std::move(slot));
}

void TrackComponent::envelopeEditStarted(EnvelopeComponent* editor, int, double position)
{
    if (channelLayout != nullptr)
        channelLayout->setEditInProgress(true);
    if (AudioClip* clip = getClip(); clip != nullptr && editor == tempoEditor.get())
        referencePosition = clip->toTimelinePosition(position);
}

void TrackComponent::envelopePointChanged(EnvelopeComponent* editor, int index, double, double)
{
    if (editor != tempoEditor.get())
        return;
    // In pitch mode the key follows the tempo: its curve changed with the tempo point.
    if (!timeStretchEnabled.load() && keyEditor != nullptr)
        keyEditor->changeListenerCallback(nullptr);
    trimAnchors.release(index);
}

void TrackComponent::envelopeEditEnded(EnvelopeComponent* editor, int)
{
    if (channelLayout == nullptr)
        return;
    channelLayout->setEditInProgress(false);
    if (editor != tempoEditor.get())
        return;
    channelLayout->refreshNextTrackBlock(this);
    tempoEditFinished.emit();
}

ScreenPositionConverter* TrackComponent::getViewConverter(EnvelopeComponent*)
{
    return channelLayout != nullptr ? channelLayout->getConverter() : nullptr;
}

void TrackComponent::mouseDown(const juce::MouseEvent& e)
{
    if (e.getEventRelativeTo(this).y < headerHeight)
        bringEnvelopesToFront();
    PositionedComponent::mouseDown(e);
}
