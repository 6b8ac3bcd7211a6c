#pragma once

#include "musicdb/repository/MusicRepository.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A library repository on a new file in the test's own HOME, opened as the program opens its
// libraries (flags 43) with a cache limit the test may choose.
class RepositoryFixture : public testing::Test
{
protected:
    explicit RepositoryFixture(int cacheLimit = 2000);

    // Inserts count tracks titled "Track <n>" (n from 1) in one transaction; returns their ids.
    std::vector<juce::int64> addTracks(int count, const juce::String& discId = {});
    juce::int64 addTrack(const tl::TrackMd& record);
    // A track titled "Track <globalId>" that carries that global id.
    juce::int64 addTrackWithGlobalId(const juce::String& globalId);
    juce::int64 addMix(const juce::String& name);
    juce::int64 addCase(const juce::String& name);
    // The sqlite3 tool's answer to one statement on the repository's file.
    std::string tool(const std::string& sql) const { return sqliteToolQuery(path.toStdString(), sql); }

    static tl::TrackMd makeTrack(const juce::String& title);

    juce::String path;
    std::unique_ptr<MusicRepository> repository;
};

// The same repository, made the current one (MusicRepository::getCurrent) for the test's life.
class CurrentRepositoryFixture : public RepositoryFixture
{
protected:
    CurrentRepositoryFixture() { MusicRepository::setCurrent(repository.get()); }
    ~CurrentRepositoryFixture() override { MusicRepository::setCurrent(nullptr); }
};
