#pragma once

#include "mixmodel/tools/PositionToolProcess.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A clip tool that repeats one stretch of the track, `Iterations` passes from its visible start,
// each pass start and end optionally shifted by per-pass offsets that accumulate over the passes.
// A re-loop repeats a part of the closest earlier loop (its parent): its length is the parent's
// halved `depth` times. In `Mode` the span is one pass and resizing it sets the loop length;
// otherwise the span covers all passes and resizing its end sets the number of passes.
class LoopAudioProcess : public PositionToolProcess
{
public:
    // Shifts of one pass boundary: first moves a pass start, second a pass end.
    using OffsetPair = std::pair<float, float>;
    using OffsetEntry = std::pair<std::uint32_t, OffsetPair>;

    explicit LoopAudioProcess(std::string name = "LOOP");
    ~LoopAudioProcess() override;

    bool prepare(int blockSize, bool realtime) override;
    std::uint32_t getTypeCode() const override;

    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;
    // Always moves the whole tool: the start edge is never resized.
    void setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify) override;
    void setEnd(double position) override;
    // In Mode also the loop length, at least 200 samples.
    void setLength(double length) override;

    void resetSegments() override;
    void nextSegment(position_segment& candidate, const position_segment& current) override;
    void acceptSegment(position_segment& segment) override;
    std::uint32_t getKind() override;

    void setMode(bool loopLengthMode);
    bool getMode() const { return Mode; }
    // Only in Mode, and only a change.
    void setReLoop(bool shouldReLoop);
    bool isReLoop() const { return ReLoop; }
    // Given by every rebuild of the clip's position map.
    void setParent(LoopAudioProcess* parent);
    LoopAudioProcess* getParentLoop() const { return Parent; }
    // A loop with no loop before it cannot loop inside one.
    void dropReLoop();
    double getLoopLength(bool withOffsets);
    void setReLoopDepth(int depth);
    int getReLoopDepth() const { return depth; }
    void setIterations(int iterations);
    int getIterations() const { return Iterations; }
    // Iterations count from 1; iteration k addresses the offsets of entry k - 1.
    OffsetPair getIterationOffsets(int iteration) const;
    void adjustIterationOffset(int iteration, double amount, bool firstOffset, bool add, bool update);
    void setIterationOffsets(int iteration, double base, OffsetPair positions);
    // How far the offsets of the iteration may shift before a pass gets too short.
    double getOffsetLimit(int iteration, bool lastOpen);
    // Puts the event's end after the last pass and updates the re-loops inside this loop.
    void updateLength();

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& archive, unsigned version) const;
    template <class Archive>
    void load(Archive& archive, unsigned version);
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    OffsetPair findOffsets(std::uint32_t index) const;
    OffsetPair& getOrCreateOffsets(std::uint32_t index);
    void sumOffsets();
    double getPassesLength(int passes);
    double getMinPassLength(int iteration, bool withChildren, bool lastOpen);
    // Loop length for the position map: the parent's (with offsets) in a re-loop, scaled by depth.
    double segmentLoopLength();
    void convertOldOffsets(const std::vector<std::pair<double, double>>& old);
    void deriveDepthFromParent();
    // Loops of the same container whose parent is this loop.
    std::vector<LoopAudioProcess*> childLoops();

    bool Mode = true;
    bool ReLoop = false;
    double loopLength = 0.0;
    std::vector<OffsetEntry> Offsets;
    std::int32_t Iterations = 1;
    std::int32_t depth = 0;
    float sumFirst = 0.0f;
    float sumSecond = 0.0f;
    LoopAudioProcess* Parent = nullptr;
    // The parent when its stored form came whole with this loop's and no list took it.
    std::unique_ptr<LoopAudioProcess> loadedParent;

    // Rebuild state: pass bounds S and E on the source axis, accumulated offsets A and the
    // previous pass's B.
    double passStart = 0.0;
    double passEnd = 0.0;
    float accumulatedFirst = 0.0f, accumulatedSecond = 0.0f;
    float previousFirst = 0.0f, previousSecond = 0.0f;
};
