#pragma once

namespace juce
{
class PositionableAudioSource;
}

namespace vexolin::audioengine
{
// A replaceable sample-rate conversion kernel: reads a positionable source and writes count
// output samples per channel for the source starting at position, advancing rate source samples
// per output sample. reset says that position does not continue the previous call.
class ISRCImpl
{
public:
    virtual ~ISRCImpl() = default;
    virtual void setRatio(float sourceRate, float targetRate) = 0;
    virtual void process(juce::PositionableAudioSource* source, double position, double rate,
                         double ratio, float* left, float* right, int count, bool reset) = 0;
};
} // namespace vexolin::audioengine
