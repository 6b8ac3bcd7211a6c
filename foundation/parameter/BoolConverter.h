#pragma once

namespace vexolin::parameter
{
// A switch: the upper half of [0, 1] is on.
class BoolConverter
{
public:
    using value_type = bool;

    bool realValue(double n) const { return n >= 0.5; }
    double realToNormalized(double v) const { return v == 0.0 ? 0.0 : 1.0; }
    double snapNormalized(double n) const { return n >= 0.5 ? 1.0 : 0.0; }
    double storedToNormalized(bool v) const { return v ? 1.0 : 0.0; }
    bool isDiscrete() const { return true; }
};
} // namespace vexolin::parameter
