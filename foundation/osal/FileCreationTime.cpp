/*
 * Asks for both timestamps in one statx call and reduces the chosen one to whole milliseconds.
 */
#include "foundation/osal/FileCreationTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace osal
{
juce::Time fileCreationTime(const juce::File& file)
{
    struct statx status;
    if (statx(AT_FDCWD, file.getFullPathName().toRawUTF8(), 0, STATX_BTIME | STATX_CTIME, &status) != 0)
        return {};
    // The call can succeed without a birth time, so the returned mask decides, not the requested
    // one.
    const auto& stamp = (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_ctime;
    return juce::Time(juce::int64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000);
}
} // namespace osal
