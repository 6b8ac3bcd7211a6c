/*
 * Guards a one-time import with a stored flag, which is set after the import call returns.
 */
#include "app/main/SampleMixImport.h"

#include "exchange/packages/MixPackageImport.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

void importSampleMixOnFirstRun()
{
    auto& userSettings = settings::getUserSettings();
    // A flag never stored reads as false, which is what marks a first run.
    if (userSettings.getBoolValue(settings::keys::importedSampleMix, false))
        return;
    const juce::File package = juce::File(getResourceFile("music")).getChildFile("bin.vrk");
    importMixFile(true, package);
    userSettings.setValue(settings::keys::importedSampleMix, true);
}
