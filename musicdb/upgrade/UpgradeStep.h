#pragma once

#include "musicdb/repository/MusicRepository.h"
#include "musicdb/upgrade/IConvert.h"

#include <array>
#include <initializer_list>

// What one step of the schema upgrade works on: the repository under the run's write lock and
// transaction, the progress sink and the step's title.
struct UpgradeStepContext
{
    MusicRepository& repository;
    const MusicRepository::WriteLock& lock;
    ScopedTransaction& transaction;
    tl::IConvert& sink;
    juce::String deviceFolder;
    bool isDevice = false;
    juce::String title;
    MusicRepository::UpgradeResult result;

    void exec(const juce::String& sql) const;
    void execAll(std::initializer_list<const char*> statements) const;
    void report(int current, int total, const juce::String& text) const;
};

using UpgradeStep = void (*)(UpgradeStepContext&);

constexpr int firstUpgradableVersion = 666;

// The work of the step from each version (666 first) to the next; the run sets the version after it.
const std::array<UpgradeStep, 11>& upgradeSteps();

// "Convert from version N to version N + 1", version N being user_version 665 + N.
juce::String upgradeStepTitle(int fromVersion);

// The steps kept in files of their own.
void moveTrackContentsToFiles(UpgradeStepContext& step);
void convertMixDocuments(UpgradeStepContext& step);
