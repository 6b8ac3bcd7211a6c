#include "foundation/osal/PrivateTemporaryFolder.h"

#include <cstdlib>
#include <string>

namespace osal
{
juce::File createPrivateTemporaryFolder(const juce::String& prefix)
{
    const juce::File shared = juce::File::getSpecialLocation(juce::File::tempDirectory);
    std::string pattern = shared.getChildFile(prefix + "XXXXXX").getFullPathName().toStdString();
    // mkdtemp creates the folder with mode 0700 and never follows or reuses an existing name.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return juce::File(juce::String(pattern));
}
} // namespace osal
