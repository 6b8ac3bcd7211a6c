#include "mixeditor/sequencer/ViewGlide.h"

#include <cmath>

bool ViewGlide::follow(double position, double visibleStart, double visibleEnd)
{
    const double span = visibleEnd - visibleStart;
    if (!gliding)
    {
        const double fraction = (position - visibleStart) / span;
        if (fraction < 0.9 || fraction >= 1.0)
            return false;
        gliding = true;
        glideOffset = position - (visibleStart + visibleEnd) / 2.0;
        glideAngle = std::numbers::pi;
    }
    // At the angle pi the target is the current start; at 0 it centres the position. The angle may
    // end a rounding step below 0, where the curve is flat.
    glideStart = position - span / 2.0 - (1.0 - std::cos(glideAngle)) / 2.0 * glideOffset;
    if (glideAngle > 0.0)
        glideAngle -= glideStep;
    return true;
}
