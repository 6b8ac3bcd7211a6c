#pragma once

namespace vexolin::audioengine
{
// The sample rate the program starts with, before any device has started.
inline constexpr double initialEngineSampleRate = 44100.0;

// Process-wide engine settings, written at device start before the engine is prepared and read
// without a lock by whoever needs them (buffer sizes, coefficients, delay lengths).
double getEngineSampleRate();
void setEngineSampleRate(double sampleRate);
int getEngineBlockSize();
void setEngineBlockSize(int blockSize);
} // namespace vexolin::audioengine
