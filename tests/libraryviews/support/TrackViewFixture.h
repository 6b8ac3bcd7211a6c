#pragma once

#include "analysis/discid/DiscIdManager.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"
#include "libraryviews/tracks/DeviceTrackLibraryComponent.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/libraryviews/support/StandInPlayer.h"
#include "tests/support/EditableMountTable.h"

#include <gtest/gtest.h>

#include <memory>

// What a track view needs besides its library: the program's disc-id manager over a mount table the
// test edits, and a stand-in player.
class TrackViewParts
{
public:
    std::unique_ptr<ComputerTrackLibraryComponent> makeComputerView(MusicRepository& library)
    {
        return std::make_unique<ComputerTrackLibraryComponent>(library, manager);
    }
    std::unique_ptr<DeviceTrackLibraryComponent> makeDeviceView(MusicRepository& library)
    {
        return std::make_unique<DeviceTrackLibraryComponent>(library, volumes, nullptr);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    DiscIdManager manager{volumes};
    StandInPlayer player;
};

// A track view over a library of the test's own.
class TrackViewFixture : public testing::Test, public TrackViewParts
{
};
