#pragma once

namespace vexolin::audioengine
{
// Play status of the clip or automation wrapper a process belongs to, for beat-synced effects.
class IAudioProcess
{
public:
    // The status of the block just rendered: beats are source sample positions around the position
    // (-1 when the grid has none), beatIndex the index of the next beat, tempo in BPM.
    virtual void getPlayStatus(double* sourcePosition, int* previousBeat, int* nextBeat,
                               int* beatIndex, float* tempo, double* speed) = 0;
    // The index of the beat at a position; -1 when no beat follows.
    virtual bool beatIndexAt(double position, int* index) = 0;
    virtual ~IAudioProcess() = default;
};
} // namespace vexolin::audioengine
