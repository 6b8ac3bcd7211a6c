#include "foundation/osal/UserDataRoot.h"

#include <cstdlib>

namespace osal
{
juce::File userDataRoot()
{
    // The base-directory rules tell us to ignore a relative or empty setting.
    if (const char* configured = std::getenv("XDG_DATA_HOME"); configured != nullptr && configured[0] == '/')
        return juce::File(configured);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
}
} // namespace osal
