#pragma once

#include <juce_core/juce_core.h>

#include <string>

// One editable curve of a mix: a list of (position, value) points sorted by position, positions in
// samples from the start of the owner's span. The mix editor draws and edits every curve (fades,
// automation, tempo and key) through this interface; each implementation keeps its own storage.
class Envelope
{
public:
    virtual ~Envelope() = default;

    virtual juce::String& getName(juce::String& out) = 0;
    virtual int getNumPoints() = 0;
    virtual void getPoint(int index, double& position, double& value) = 0;
    // The last point at or before the position; -1 when none.
    virtual int findPointBefore(double position) = 0;
    // Adds a point and returns its index.
    virtual int addPoint(double position, double value) = 0;
    virtual int addPointFromText(double position, const std::string& valueText);
    virtual bool removePoint(int index) = 0;
    // Clamps both to what the curve allows, stores them and writes the clamped values back.
    virtual bool movePoint(int index, double& position, double& value) = 0;
    virtual bool setPoint(int index, double position, double value) = 0;
    virtual bool equals(const Envelope& other) = 0;
    virtual juce::String& getPointValueText(juce::String& out, int index) = 0;
    virtual juce::String& getValueText(juce::String& out, double value) = 0;
    virtual double getValueAt(double position) = 0;
    virtual juce::String& getValueTextAt(juce::String& out, double position) = 0;
    // True when a value holds until the next point.
    virtual bool isStepped() = 0;
    virtual bool isEnabled();
    virtual void clear() = 0;
    // The last point's value, or the curve's default without points.
    virtual double getLastValue(bool normalised) = 0;
    // Called by the editor before it changes the listed points.
    virtual void pointsEdited(const int* pointIndices, int count);
    virtual void endEdit();
};
