#pragma once

#include <string>

namespace vexolin::parameter
{
// Gains in decibels with their sign ("+3.0 dB"); anything below -99 dB reads "Off". Shown only:
// typed texts are not accepted.
class EqStringConverter
{
public:
    std::string toText(float decibels) const;
    bool fromText(const std::string&, float&) const { return false; }
};

// The volume control's texts follow the equaliser's rule.
class VolumeStringConverter : public EqStringConverter
{
};
} // namespace vexolin::parameter
