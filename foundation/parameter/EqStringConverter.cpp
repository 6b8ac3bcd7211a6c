/*
 * Prints gains with one decimal and a forced sign: 0 gives "+0.0 dB", exactly -99 gives "-99.0
 * dB".
 */
#include "foundation/parameter/EqStringConverter.h"

#include "foundation/parameter/FormattedStringConverter.h"

namespace vexolin::parameter
{
std::string EqStringConverter::toText(float decibels) const
{
    return decibels < -99.0f ? "Off" : detail::printFormatted("%+.1f dB", static_cast<double>(decibels));
}
} // namespace vexolin::parameter
