#pragma once

#include "musicdb/repository/MusicRepository.h"

namespace mep7000
{
// The export of the player's library files as a short blocking job on the message thread, shown as
// a progress tab at one half with the text of "MEP-7000".
class ExportDialog
{
public:
    explicit ExportDialog(MusicRepository& repository) : repository(repository) {}
    virtual ~ExportDialog() = default;

    // Adds the tab, lets the message loop draw it for 100 ms, exports for the current language's
    // locale to the device root and removes the tab (also when the export fails, which goes on).
    virtual void run();

private:
    MusicRepository& repository; // not owned
};
} // namespace mep7000
