#pragma once

#include <cstdint>
#include <vector>

// The onset detector's level history over its last W + D frames (oldest first): per frame the
// largest absolute sample of its first hop and that sample's position. The oldest W entries are
// the ones that belong to the rise the peak test is looking at.
class LevelHistory
{
public:
    LevelHistory(int levelWindow, int delay);

    void push(float level, std::int32_t position);
    // Largest level of the oldest W entries.
    float recentLevel() const;
    // Where the onset lies: the position of the entry i (1 <= i < W) with the largest positive
    // level increase over entry i - 1 (the first on ties), else that of entry W.
    std::int32_t onsetPosition() const;

private:
    struct Entry
    {
        float level = 0.0f;
        std::int32_t position = 0;
    };

    int window;
    std::vector<Entry> entries;
};
