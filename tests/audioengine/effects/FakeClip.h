#pragma once

#include "audioengine/graph/IAudioProcess.h"

#include <cmath>

namespace vexolin::audioengine::testing
{
// The play status of a clip whose beats lie `beatLength` source samples apart from position 0
// (none when beatLength is 0). Tests move `position` as blocks go by.
class FakeClip : public IAudioProcess
{
public:
    FakeClip(float tempo, double speed, int beatLength) : tempo(tempo), speed(speed), beatLength(beatLength) {}

    void getPlayStatus(double* sourcePosition, int* previousBeat, int* nextBeat, int* beatIndex, float* reportedTempo,
                       double* reportedSpeed) override
    {
        *sourcePosition = position;
        *reportedTempo = tempo;
        *reportedSpeed = speed;
        if (beatLength == 0)
        {
            *previousBeat = *nextBeat = -1;
            *beatIndex = 0;
            return;
        }
        const int index = static_cast<int>(std::floor(position / beatLength));
        *previousBeat = index * beatLength;
        *nextBeat = (index + 1) * beatLength;
        *beatIndex = index + 1;
    }

    bool beatIndexAt(double at, int* index) override
    {
        if (beatLength == 0)
            return false;
        *index = static_cast<int>(std::ceil(at / beatLength));
        return true;
    }

    float tempo;
    double speed;
    int beatLength;
    double position = 0.0;
};
} // namespace vexolin::audioengine::testing
