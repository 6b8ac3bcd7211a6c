/*
 * Builds the computer library's frame from its three tabs and info window, and writes the
 * library's counts to the status bar whenever the frame is activated. The counts are read afresh
 * each time and not kept.
 */
#include "libraryviews/frames/ComputerLibraryComponent.h"

#include "app/status/StatusBarComponent.h"
#include "libraryviews/cases/ComputerCaseLibraryComponent.h"
#include "libraryviews/frames/StatusTexts.h"
#include "libraryviews/info/LibraryInfoWindow.h"
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"

ComputerLibraryComponent::ComputerLibraryComponent(MusicRepository& repository, DiscIdManager& discIds)
    : repository(repository)
{
    setTabs(std::make_unique<ComputerTrackLibraryComponent>(repository, discIds),
            std::make_unique<ComputerMixLibraryComponent>(repository),
            std::make_unique<ComputerCaseLibraryComponent>(repository));
    setInfoWindow(std::make_unique<LibraryInfoWindow>(*this));
}

ComputerTrackLibraryComponent& ComputerLibraryComponent::getComputerTrackTab()
{
    // The cast holds because the constructor puts a ComputerTrackLibraryComponent in the track
    // slot; the two must change together.
    return static_cast<ComputerTrackLibraryComponent&>(*getTrackTab());
}

void ComputerLibraryComponent::setActive(bool active)
{
    LibraryComponent::setActive(active);
    if (!active)
        return;
    juce::int64 tracks = 0, mixes = 0, analysed = 0;
    {
        // One lock covers the three reads so that the counts agree with each other: 100 tracks
        // with 80 analysed leave 20 unanalysed. It is released before the status bar is touched.
        const MusicRepository::ReadLock lock(repository);
        tracks = repository.getTrackCount();
        mixes = repository.getMixCount();
        analysed = repository.getAnalysedTrackCount();
    }
    getStatusBar().setTexts(statusText(tracks, "tracks_info_text"), statusText(mixes, "mixes_info_text"),
                            statusText(analysed, "analysed_info_text"),
                            statusText(tracks - analysed, "unanalysed_info_text"));
}
