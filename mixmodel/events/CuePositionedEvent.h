#pragma once

#include "mixmodel/events/PositionedEvent.h"

// A cue point on the time line: a placement with no content of its own. Its archived form is the placement
// under the element "PositionedEvent".
class CuePositionedEvent : public PositionedEvent
{
public:
    explicit CuePositionedEvent(bool limitSize = false);
    ~CuePositionedEvent() override;

    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
