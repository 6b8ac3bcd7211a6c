/*
 * Shows a progress tab, gives the message loop a moment to paint it, then runs the blocking
 * library export on the calling thread. The tab is a scoped object, so an exception from the
 * export removes it on its way to the caller.
 */
#include "exchange/mep7000/ExportDialog.h"

#include "exchange/mep7000/Compatibility.h"
#include "exchange/mep7000/LibraryExport.h"
#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/text/LocaleName.h"

#include <juce_events/juce_events.h>

namespace mep7000
{
namespace
{
constexpr int drawingTimeMilliseconds = 100;

// The progress tab of the export, removed when the export ends either way.
class ExportTab
{
public:
    ExportTab() : panel(VantrelleHolder::getInstance()->getProgressPoolComponent())
    {
        if (panel == nullptr)
            return;
        id = panel->addProgressTab();
        panel->updateProgressTabTextKey(id, 0.5, "MEP-7000");
    }
    ~ExportTab()
    {
        if (panel != nullptr)
            panel->removeProgressTab(id);
    }
    // A copy would remove the same tab id a second time.
    ExportTab(const ExportTab&) = delete;
    ExportTab& operator=(const ExportTab&) = delete;

private:
    ProgressPoolInterface* panel;
    int id = 0;
};

void letTheMessageLoopRun()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        messages->runDispatchLoopUntil(drawingTimeMilliseconds);
}
} // namespace

void ExportDialog::run()
{
    const ExportTab tab;
    // The export blocks this thread, so a tab not painted by now would stay unseen until the work
    // is over.
    letTheMessageLoopRun();
    exportDeviceLibrary(repository, getDeviceRoot(), localisation::getCurrentLocaleName());
}
} // namespace mep7000
