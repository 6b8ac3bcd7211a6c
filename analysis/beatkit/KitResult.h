#pragma once

// Result codes of the beat-tracking kit. The kit reports every failure through one of these plain
// ints; no exception leaves it.
namespace kitresult
{
constexpr int ok = 0;
constexpr int creationFailed = 1000001;   // memory, or an unsupported format
constexpr int notReady = 5000002;         // pre-analysis not finished, too few onsets, reserved twice
constexpr int invalidArgument = 5000003;  // no instance, or an index outside a list
constexpr int sampleRateTooLow = 5000004; // onset detector below 11025 Hz
constexpr int noChannels = 5000005;       // onset detector with 0 channels or fewer
} // namespace kitresult
