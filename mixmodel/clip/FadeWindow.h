#pragma once

#include <array>
#include <cstddef>

namespace vexolin::audioengine
{
class AudioProcessBuffer;
}

// The raised-cosine halves of a clip's restart crossfade: fadeOut falls from just under 1 to
// exactly 0 over N samples, fadeIn = 1 - fadeOut rises to exactly 1. One program-wide instance.
class FadeWindow
{
public:
    static constexpr int N = 64;

    static const FadeWindow& getInstance();

    // Multiplies the first N samples of both channels by fadeOut and zeroes the rest of the
    // buffer's valid length.
    void fadeOut(vexolin::audioengine::AudioProcessBuffer& buffer) const;
    // Multiplies samples start ... start + count - 1 of both channels by fadeIn[index ...].
    void fadeIn(vexolin::audioengine::AudioProcessBuffer& buffer, int start, int index, int count) const;

    float fadeOutAt(int i) const { return fadeOutTable[static_cast<std::size_t>(i)]; }
    float fadeInAt(int i) const { return fadeInTable[static_cast<std::size_t>(i)]; }

private:
    FadeWindow();

    std::array<float, N> fadeOutTable{};
    std::array<float, N> fadeInTable{};
};
