#pragma once

#include <numbers>

// Eases a timeline view along with the play position: once the position reaches 90 % of the
// visible span, the view's start follows a cosine curve over 160 position reports until the
// position is centred, and then keeps it centred. Message thread.
class ViewGlide
{
public:
    static constexpr double glideStep = std::numbers::pi / 160.0;

    // Takes one play position inside the visible range; true when the view should move to getTarget().
    bool follow(double position, double visibleStart, double visibleEnd);
    double getTarget() const { return glideStart; }
    bool isGliding() const { return gliding; }
    void stop() { gliding = false; }

private:
    bool gliding = false;
    double glideOffset = 0.0;
    double glideAngle = 0.0;
    double glideStart = 0.0;
};
