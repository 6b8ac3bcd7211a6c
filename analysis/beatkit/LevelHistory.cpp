/*
 * Keeps a fixed-length, sliding record of frame levels and reads the onset's level and position
 * from its oldest part. Because push shifts everything by one, an entry's index is its age, and
 * both queries depend on that.
 */
#include "analysis/beatkit/LevelHistory.h"

#include <algorithm>

LevelHistory::LevelHistory(int levelWindow, int delay)
    : window(levelWindow), entries(static_cast<std::size_t>(levelWindow + delay))
{
}

void LevelHistory::push(float level, std::int32_t position)
{
    // The length never changes: the oldest entry drops out, and entries not yet pushed count as
    // level 0 at position 0.
    std::move(entries.begin() + 1, entries.end(), entries.begin());
    entries.back() = {level, position};
}

float LevelHistory::recentLevel() const
{
    float largest = 0.0f;
    for (int i = 0; i < window; ++i)
        largest = std::max(largest, entries[static_cast<std::size_t>(i)].level);
    return largest;
}

std::int32_t LevelHistory::onsetPosition() const
{
    // Fallback when the level never rises within the window. Entry W exists only if the delay is
    // at least 1.
    std::int32_t position = entries[static_cast<std::size_t>(window)].position;
    float largestIncrease = 0.0f;
    for (int i = 1; i < window; ++i)
    {
        // Levels 0.1, 0.2, 0.6, 0.7 rise by 0.1, 0.4 and 0.1, so the position of entry 2 is taken,
        // where the attack is steepest and not where it is loudest.
        const float increase = entries[static_cast<std::size_t>(i)].level - entries[static_cast<std::size_t>(i - 1)].level;
        if (increase > largestIncrease)
        {
            largestIncrease = increase;
            position = entries[static_cast<std::size_t>(i)].position;
        }
    }
    return position;
}
