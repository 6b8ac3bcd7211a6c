#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/events/PositionedEvent.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vexolin::audioengine
{
class AudioProcessBuffer;
}

// The crossfade between two overlapping clips: over its visible span the first lane fades out and
// the second fades in along one fade curve, offered twice through EnvelopeImpl (the fade-in, and
// inverted the fade-out). Points are edited on the message thread under the transition's lock;
// render, on the audio thread, only tries that lock and otherwise keeps its own copy.
class TransitionAudioProcess : public PositionedEvent, public vexolin::audioengine::AudioProcess
{
public:
    // Position as a fraction of the visible length scaled to 0 ... 4294967295, and fade-in level.
    using FadePoint = std::pair<std::uint32_t, float>;

    // The fade curve seen from one lane; inverted mirrors every value as 1 - value.
    class EnvelopeImpl : public Envelope
    {
    public:
        EnvelopeImpl(TransitionAudioProcess& owner, bool inverted);

        juce::String& getName(juce::String& out) override;
        int getNumPoints() override;
        void getPoint(int index, double& position, double& value) override;
        int findPointBefore(double position) override;
        int addPoint(double position, double value) override;
        bool removePoint(int index) override;
        bool movePoint(int index, double& position, double& value) override;
        bool setPoint(int index, double position, double value) override;
        // No part of the program compares fade curves.
        bool equals(const Envelope& other) override;
        juce::String& getPointValueText(juce::String& out, int index) override;
        juce::String& getValueText(juce::String& out, double value) override;
        double getValueAt(double position) override;
        juce::String& getValueTextAt(juce::String& out, double position) override;
        bool isStepped() override;
        void clear() override;
        double getLastValue(bool normalised) override;

    private:
        TransitionAudioProcess& owner;
        const bool inverted;
    };

    TransitionAudioProcess();
    ~TransitionAudioProcess() override;

    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;

    // Creates the render state (and with it the two envelopes) on the first call.
    bool prepare(int blockSize, bool realtime) override;
    // The work is done by render.
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext, vexolin::audioengine::EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    // Fades the two lanes of one block; in and out may be the same buffers.
    void render(int laneCount, vexolin::audioengine::AudioProcessBuffer* in[2],
                vexolin::audioengine::AudioProcessBuffer* out[2], vexolin::audioengine::BlockContext* blockContext,
                vexolin::audioengine::EventBuffer* events);

    void setCrossfadeType(int type);
    // Valid once prepared.
    int getCrossfadeType() const;
    // Null until prepared; then lives as long as the transition.
    Envelope* getFadeEnvelope(bool fadeIn);
    bool getBeatMatch() const { return BeatMatch; }
    void setBeatMatch(bool shouldMatch) { BeatMatch = shouldMatch; }

    // The point operations behind EnvelopeImpl; `inverted` mirrors values as 1 - value.
    juce::String getEnvelopeName() const;
    int getNumPoints();
    void getPoint(int index, double& position, double& value, bool inverted);
    int findPointBefore(double position);
    int addPoint(double position, double value, bool inverted);
    bool removePoint(int index);
    bool movePoint(int index, double& position, double& value, bool inverted);
    bool setPoint(int index, double position, double value, bool inverted);
    juce::String getPointValueText(int index, bool inverted);
    // round(value x 100) as "%3d%".
    static juce::String formatValue(double value);
    double getValueAt(double position, bool inverted);
    juce::String getValueTextAt(double position, bool inverted);
    void clearPoints();
    // Mirrors every fade point's value v to 1 - v: the fade then runs from the other deck.
    void invertFade();
    double getLastValue(bool inverted);
    const std::vector<FadePoint>& getFadePoints() const { return points; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& archive, unsigned version) const;
    template <class Archive>
    void load(Archive& archive, unsigned version);
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    struct RenderState;

    // Inserts or replaces without taking the lock.
    int putPoint(double position, double value);
    double fractionOf(double position);
    double positionOf(std::uint32_t stored);
    void markPointsChanged();
    void takePointsIfChanged();
    double levelAt(double position);

    std::vector<FadePoint> points;
    bool BeatMatch = true;
    std::int32_t CrossfadeType = 1;
    std::unique_ptr<RenderState> renderState;
    std::recursive_mutex lock;
};
