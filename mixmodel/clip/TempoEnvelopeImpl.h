#pragma once

#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/ClipEnvelope.h"

#include <map>

// A clip's playback speed as the editor's curve "Pitch": the points of the clip's speed maps, each
// shown at its timeline position with the normalised speed (speed - 0.001) / 1.999; stored speeds
// stay within 0.05 ... 2.0. Point indices of edits count in the source speed map. While the key
// follows the tempo (timeStretchEnabled clear), an edit carries the key points along:
//     tempo.pointsEdited(indices, count);   // takes the key points as the edit's working copy
//     tempo.movePoint(i, x, v);             // moves speed point i and the key point made for it
class TempoEnvelopeImpl : public ClipEnvelope
{
public:
    explicit TempoEnvelopeImpl(AudioClip& clip);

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
    void clear() override;
    double getLastValue(bool normalised) override;
    void pointsEdited(const int* pointIndices, int count) override;

    static double speedOf(double normalised);
    static double normalisedOf(double speed);

private:
    // Rebuilds the timeline map from the source map and commits it.
    void rebuildClipMaps();
    // Adds a key point at the position unless one is there, with the working copy's value there.
    void addWorkingKeyPoint(std::int32_t position);

    AudioClip::SpeedMap workingKeyPoints;
    // Source speed map index -> index in workingKeyPoints of the key point that follows it.
    std::map<int, std::size_t> keyPointOfTempoPoint;
};
