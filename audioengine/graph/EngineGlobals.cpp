/*
 * Holds the process-wide sample rate and block size in two plain variables, starting at 44100 Hz
 * and 64 frames until a device start overwrites them.
 */
#include "audioengine/graph/EngineGlobals.h"

namespace vexolin::audioengine
{
namespace
{
double engineSampleRate = initialEngineSampleRate;
int engineBlockSize = 64;
} // namespace

double getEngineSampleRate()
{
    return engineSampleRate;
}

void setEngineSampleRate(double sampleRate)
{
    engineSampleRate = sampleRate;
}

int getEngineBlockSize()
{
    return engineBlockSize;
}

void setEngineBlockSize(int blockSize)
{
    engineBlockSize = blockSize;
}
} // namespace vexolin::audioengine
