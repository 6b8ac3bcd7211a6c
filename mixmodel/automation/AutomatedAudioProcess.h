#pragma once

#include "audioengine/graph/IAudioProcess.h"
#include "audioengine/graph/StreamedAudioProcess.h"
#include "mixmodel/automation/EnvelopeHandler.h"
#include "mixmodel/automation/PointBlockText.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/events/PositionedEvent.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vexolin::parameter
{
class ParameterBase;
}

// Wraps processes (an effect tool, a clip's volume) so that their parameters follow curves on the
// time line. Once per block every automated parameter is set from its curve at the block's first
// sample, then the chain runs; where a block enters or leaves the span, the output fades between
// the dry input and the processed signal.
class AutomatedAudioProcess : public vexolin::audioengine::StreamedAudioProcess,
                              public PositionedEvent,
                              public EnvelopeHandler,
                              public vexolin::audioengine::IAudioProcess
{
public:
    // The points of one automated parameter: positions in samples from the visible start, values
    // normalised once `normalised` is set (before that, as loaded: display values).
    struct AutomationItem
    {
        std::vector<StoredPoint> points;
        std::size_t cursor = 0;
        vexolin::parameter::ParameterBase* parameter = nullptr;
        bool normalised = false;

        // The parameter's display text of a normalised value read back as a number, so it carries
        // the precision of the display format.
        double displayValue(double normalisedValue) const;

        template <class Archive>
        void save(Archive& archive, unsigned version) const;
        template <class Archive>
        void load(Archive& archive, unsigned version);
        template <class Archive>
        void serialize(Archive& archive, unsigned version);
    };

    // One item seen through the editor's curve interface; edits take the automation lock.
    class AutomationEnvelope : public Envelope
    {
    public:
        explicit AutomationEnvelope(AutomationItem& item);

        juce::String& getName(juce::String& out) override;
        int getNumPoints() override;
        void getPoint(int index, double& position, double& value) override;
        int findPointBefore(double position) override;
        int addPoint(double position, double value) override;
        int addPointFromText(double position, const std::string& valueText) override;
        bool removePoint(int index) override;
        bool movePoint(int index, double& position, double& value) override;
        bool setPoint(int index, double position, double value) override;
        bool equals(const Envelope& other) override;
        juce::String& getPointValueText(juce::String& out, int index) override;
        juce::String& getValueText(juce::String& out, double value) override;
        double getValueAt(double position) override;
        juce::String& getValueTextAt(juce::String& out, double position) override;
        bool isStepped() override;
        void clear() override;
        double getLastValue(bool normalised) override;

    private:
        AutomationItem& item;
        std::mutex& lock;
    };

    explicit AutomatedAudioProcess(std::string name = "noname");

    bool getEnvelope(int parameterIndex, Envelope** out) override;
    std::list<Envelope*> getEnvelopes(vexolin::audioengine::AudioProcess* process);
    // The curve shown for the parameter, or null.
    Envelope* getAutomationItem(vexolin::parameter::ParameterBase* parameter);
    // Inactive drops the process's curves (its points stay) and bypasses it.
    void setProcessActive(vexolin::audioengine::AudioProcess* process, bool active);
    // Also forgets the points and curves of the removed process's parameters.
    bool removeProcess(vexolin::audioengine::AudioProcess* p, bool deleteLater) override;
    void processAttachmentChanged(vexolin::audioengine::AudioProcess* p, bool detached) override;

    // Takes one of the two program-wide scratch buffers by the flag, then prepares the chain.
    bool prepare(int blockSize, bool realtime) override;
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext,
                 vexolin::audioengine::EventBuffer* events) override;
    // The wrapped processes see this object as their context.
    void setContext(vexolin::audioengine::IAudioProcess* source) override;
    std::uint32_t getTypeCode() const override;

    void getPlayStatus(double* sourcePosition, int* previousBeat, int* nextBeat, int* beatIndex, float* tempo,
                       double* speed) override;
    // The position counts from the automation's visible start.
    bool beatIndexAt(double position, int* index) override;

    juce::String getTypeName() override;
    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    // Always moves: the start edge is never resized.
    void setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify) override;
    // Ignored when the visible length would stay the same.
    void setEnd(double position) override;

    const std::map<std::string, AutomationItem>& getAutomationMap() const { return automationMap; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& archive, unsigned version) const;
    template <class Archive>
    void load(Archive& archive, unsigned version);
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    // Binds every item to its parameter and normalises loaded display values.
    void afterLoad();
    vexolin::parameter::ParameterBase* findParameter(const std::string& key);
    void setParametersAt(double t);
    void fadeIn(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                vexolin::audioengine::BlockContext* blockContext, vexolin::audioengine::EventBuffer* events);
    void fadeOut(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext, vexolin::audioengine::EventBuffer* events);

    std::map<std::string, AutomationItem> automationMap;
    bool engaged = false;
    vexolin::audioengine::AudioProcessBuffer* scratch = nullptr;
    std::map<vexolin::parameter::ParameterBase*, std::shared_ptr<AutomationEnvelope>> envelopes;
};
