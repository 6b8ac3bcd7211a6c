#pragma once

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/ClipEnvelope.h"

// A clip's transposition as the editor's curve "Key": the clip's key points (cents at source
// positions), each shown at its timeline position with the normalised value (cents + 1300) / 2600.
// One edit moves a point from its cents at the edit's start (pointsEdited) by whole semitones in
// the clip's transposeMode, else by at most one semitone. Editable only while the key is edited on
// its own (timeStretchEnabled).
class KeyEnvelopeImpl : public ClipEnvelope
{
public:
    explicit KeyEnvelopeImpl(AudioClip& clip);

    juce::String& getName(juce::String& out) override;
    int getNumPoints() override;
    void getPoint(int index, double& position, double& value) override;
    int findPointBefore(double position) override;
    int addPoint(double position, double value) override;
    bool removePoint(int index) override;
    bool movePoint(int index, double& position, double& value) override;
    juce::String& getValueText(juce::String& out, double value) override;
    double getValueAt(double position) override;
    juce::String& getValueTextAt(juce::String& out, double position) override;
    bool isEnabled() override;
    void clear() override;
    double getLastValue(bool normalised) override;
    void pointsEdited(const int* pointIndices, int count) override;

    static double centsOf(double normalised);
    static double normalisedOf(double cents);

private:
    double timelinePositionOf(std::int32_t sourcePosition);

    float editStartCents = 0.0f;
};
