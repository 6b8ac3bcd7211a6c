/*
 * Gives automation tests a small process to wrap and a block to feed it. A test picks a position
 * with ConstantBlock::at and passes the returned buffer on; KnobProcess doubles it, so a constant
 * 1 reads 2 when processed and 1 when dry. The parameters play no part in the sound, so moving a
 * knob leaves the samples alone.
 */
#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioProcess.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/IntegerConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>

// A wrapped process with a linear knob shown with one decimal and a stepped one; it doubles its
// input, so processed and dry signal differ, and counts its resets.
class KnobProcess : public vexolin::audioengine::AudioProcess, public vexolin::parameter::ParameterGroup
{
public:
    using GainParameter = vexolin::parameter::Parameter<vexolin::parameter::LinearConverter<float>,
                                                        vexolin::parameter::FormattedStringConverterLite<float>>;
    using StepParameter = vexolin::parameter::Parameter<vexolin::parameter::IntegerConverter<int>,
                                                        vexolin::parameter::FormattedStringConverterLite<int>>;

    KnobProcess() : AudioProcess("Knob")
    {
        addParameter(&gain);
        addParameter(&steps);
        // Halfway along the linear range from -100 to 6 is -47 dB; steps starts at the bottom of
        // its range, 0.
        gain.setNormalisedValue(0.5, false);
        steps.setNormalisedValue(0.0, false);
    }

    bool prepare(int, bool) override { return true; }
    // The output needs at least as many channels as the input and room for validLength samples.
    // The context and event pointers are not read, so null will do.
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext*, vexolin::audioengine::EventBuffer*) override
    {
        out.validLength = in.validLength;
        for (int c = 0; c < in.numChannels; ++c)
            for (int i = 0; i < in.validLength; ++i)
                out.channels[c][i] = 2.0f * in.channels[c][i];
        // Cleared whatever the input's own flag says, so even doubled zeros count as sound.
        out.silent = false;
    }
    void reset() override { ++resets; }
    std::uint32_t getTypeCode() const override { return 0x0000ff01; }

    // Passes just the AudioProcess base to the archive; the knob values and the reset count are
    // not written by this function itself.
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& boost::serialization::make_nvp("AudioProcess", boost::serialization::base_object<AudioProcess>(*this));
    }

    GainParameter gain{"Gain", {-100.0f, 6.0f}, {"%.1f dB", "%f"}};
    StepParameter steps{"Steps", {0, 4}, {"%d", "%d"}};
    int resets = 0;
};

BOOST_CLASS_EXPORT_KEY2(KnobProcess, "KnobProcess")

// A stereo block of constant samples at a position.
struct ConstantBlock
{
    explicit ConstantBlock(float level = 1.0f, int length = 64) : buffer(2, length)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                buffer.channels[c][i] = level;
        buffer.validLength = length;
        buffer.silent = false;
    }

    // Hands out the same buffer on each call, so a later call also moves the block behind an
    // earlier reference. The samples are not refilled.
    vexolin::audioengine::AudioProcessBuffer& at(double position)
    {
        buffer.position = position;
        return buffer;
    }

    vexolin::audioengine::AudioProcessBuffer buffer;
};
