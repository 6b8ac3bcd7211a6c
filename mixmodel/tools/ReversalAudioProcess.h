#pragma once

#include "mixmodel/tools/PositionToolProcess.h"

// A clip tool over whose span the clip plays the track backwards from where it stands; after the
// span it plays forward again from where the backward play arrived.
class ReversalAudioProcess : public PositionToolProcess
{
public:
    explicit ReversalAudioProcess(std::string name = "REVERSE");
    ~ReversalAudioProcess() override;

    std::uint32_t getTypeCode() const override;
    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;

    void nextSegment(position_segment& candidate, const position_segment& current) override;
    std::uint32_t getKind() override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
