#pragma once

#include "mixmodel/tools/PositionToolProcess.h"

#include <cstdint>

// A clip tool over whose span the clip plays nothing; after the span the clip resumes at the
// source position StartPos. It cannot be re-created by type name and has no stream form, so an
// undo step on it finds no snapshot.
class IgnoreAudioProcess : public PositionToolProcess
{
public:
    explicit IgnoreAudioProcess(std::string name = "IGNORE");
    ~IgnoreAudioProcess() override;

    std::uint32_t getTypeCode() const override;
    juce::String getTypeName() override;

    void nextSegment(position_segment& candidate, const position_segment& current) override;
    std::uint32_t getKind() override;

    // Where play resumes after the span; the editor writes it.
    std::int32_t StartPos = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
