#pragma once

#include "libraryviews/tracks/TrackPlayer.h"
#include "mixmodel/editor/PlayerViewController.h"

#include <set>
#include <vector>

// The player as the track views reach it, installed for its lifetime: records each load, loads every
// track but those listed as unopenable, and is emptied by id -1.
class StandInPlayer : public ITrackPlayer
{
public:
    StandInPlayer() { install(this); }
    ~StandInPlayer() override { install(nullptr); }

    bool loadTrack(juce::int64 trackId, bool start, PlayerViewController& source) override
    {
        loads.push_back(trackId);
        const bool loaded = trackId > 0 && !unopenable.contains(trackId);
        loadedTrack = loaded ? trackId : -1;
        this->source = &source;
        return loaded;
    }

    void forgetSource(PlayerViewController& gone) override
    {
        if (source == &gone)
            source = nullptr;
    }

    std::vector<juce::int64> loads;
    std::set<juce::int64> unopenable;
    juce::int64 loadedTrack = -1; // -1: the player is empty
    PlayerViewController* source = nullptr;
};
