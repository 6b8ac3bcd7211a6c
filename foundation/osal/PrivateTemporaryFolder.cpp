#include "foundation/osal/PrivateTemporaryFolder.h"

#include <cstdlib>
#include <string>

namespace osal
{
juce::File createPrivateTemporaryFolder(const juce::String& prefix)
{
    const juce::File systemTemp = juce::File::getSpecialLocation(juce::File::tempDirectory);
    std::string pattern = systemTemp.getChildFile(prefix + "XXXXXX").getFullPathName().toStdString();
    // mkdtemp picks a name no one holds and makes the folder with mode 0700 in one step.
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return juce::File(juce::String::fromUTF8(pattern.c_str()));
}
} // namespace osal
