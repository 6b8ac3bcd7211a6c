#pragma once

#include <vector>

class PositionedComponent;

// The block whose event ends first (smallest visible end), the first of equals; null for none.
PositionedComponent* findEarliestEndingComponent(std::vector<PositionedComponent*> blocks);
// The block whose event starts last (largest visible start), the first of equals; null for none.
PositionedComponent* findLatestStartingComponent(std::vector<PositionedComponent*> blocks);
