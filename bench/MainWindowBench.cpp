// The main window's content, from construction to a window on screen, over the program's
// placeholder panels, with a 50,000-track library (1,000 of them missing) as the current library
// beside an empty one, in turns. The background re-check of the missing tracks starts during
// construction; it is also timed on its own over the large library.
//     xvfb-run -a build/bin/main_window_bench [pairs]
#include "AlternatedPairs.h"
#include "BenchFolder.h"
#include "app/VantrelleComponent.h"
#include "app/VantrelleLookAndFeel.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "app/main/MissingTrackRecheck.h"
#include "app/main/PlaceholderPanels.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/records/TrackMd.h"
#include "musicdb/repository/MusicRepository.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <memory>

namespace
{
constexpr int trackCount = 50000, missingCount = 1000;

std::unique_ptr<MusicRepository> makeLibrary(const juce::File& file, int tracks, int missing)
{
    auto library = std::make_unique<MusicRepository>(file.getFullPathName(), MusicRepository::libraryFlags, 2000,
                                                     "Bench");
    ScopedTransaction transaction(*library);
    for (int n = 0; n < tracks; ++n)
    {
        tl::TrackMd track;
        track.title = "Track " + juce::String(n);
        track.artist = "Artist " + juce::String(n % 500);
        track.discid = "/"; // on the root volume, which is always mounted
        track.location = "/music/missing/Track " + juce::String(n) + ".mp3";
        track.track_flags = n < missing ? trackflags::fileMissing : trackflags::analysed;
        library->insertTrack(transaction, track);
    }
    transaction.commit();
    return library;
}

// Builds the content in a window, waits until the window is on screen, then closes it (which
// waits for the background re-check).
double openMainWindow(MusicRepository& library, PlaceholderPanelFactory& factory)
{
    MusicRepository::setCurrent(&library);
    juce::DocumentWindow window("Vantrelle Editor", juce::Colours::black, 0, true);
    const double visibleSeconds = alternated_pairs::secondsOf([&] {
        window.setContentOwned(new VantrelleComponent(factory), false);
        window.centreWithSize(1050, 720);
        window.setVisible(true);
        while (!window.isOnDesktop() || window.getPeer() == nullptr || !window.isShowing())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    });
    window.clearContentComponent();
    MusicRepository::setCurrent(nullptr);
    return visibleSeconds;
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10;
    const juce::File folder = makeBenchFolder("main-window-bench");
    setenv("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    // JUCE installs its X error handlers only for an application: mark the process as one.
    juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*>(nullptr); };
    juce::ScopedJuceInitialiser_GUI gui;
    VantrelleLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    juce::ApplicationCommandManager commandManager;
    setApplicationCommandManager(&commandManager);
    // The version check at construction ends at a closed port of this machine.
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy"})
        setenv(proxy, "http://127.0.0.1:9", 1);
    settings::getUserSettings().setValue(settings::keys::importedSampleMix, true);

    auto large = makeLibrary(folder.getChildFile("large/music.db"), trackCount, missingCount);
    auto empty = makeLibrary(folder.getChildFile("empty/music.db"), 0, 0);
    PlaceholderPanelFactory factory;

    // One unmeasured pair, then pairs in turn.
    openMainWindow(*large, factory);
    openMainWindow(*empty, factory);
    std::vector<double> largeTimes, emptyTimes;
    for (int pair = 0; pair < pairs; ++pair)
    {
        largeTimes.push_back(openMainWindow(*large, factory));
        emptyTimes.push_back(openMainWindow(*empty, factory));
    }
    alternated_pairs::printHeader("the same window over an empty library");
    const double largeMin = *std::min_element(largeTimes.begin(), largeTimes.end());
    const double emptyMin = *std::min_element(emptyTimes.begin(), emptyTimes.end());
    const double largeMedian = alternated_pairs::median(largeTimes), emptyMedian = alternated_pairs::median(emptyTimes);
    std::printf("%-28s %10.4f %10.4f %10.4f %10.4f %9.3f %9.3f\n", "visible_window_50k_tracks", largeMin, largeMedian,
                emptyMin, emptyMedian, largeMin / emptyMin, largeMedian / emptyMedian);
    std::printf("missing_track_recheck_50k_tracks_1000_missing %.4f s\n", alternated_pairs::secondsOf([&] {
                    recheckMissingTracks(*large, DiscIdDictionary::getInstance(), nullptr);
                }));

    setApplicationCommandManager(nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return 0;
}
