#pragma once

#include "analysis/beatkit/BeatMarks.h"

// The onset marks: a mark list with an optional strength filter. Once a threshold is set, the
// count and the positions are those of the records whose strength lay above it when it was set.
class COnsetMarks : public CBeatMarks
{
public:
    void clear() override;
    int getCount() const override;
    std::int32_t getPosition(int index) const override;
    void setThreshold(float threshold) override;

private:
    std::vector<int> filtered;
    bool filterSet = false;
};
