#pragma once

#include <cstdint>

namespace vexolin::audioengine
{
// One beat of a clip's beat list: its position in engine samples and the tempo there.
struct beat_entry
{
    std::int32_t position;
    float bpm;
};
} // namespace vexolin::audioengine
