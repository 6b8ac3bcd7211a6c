#pragma once

#include "foundation/files/DataFolders.h"
#include "musicdb/holders/RepositoryHolder.h"

#include <gtest/gtest.h>

// A test process shares one HOME between its tests: this gives the running test an empty computer
// library, empty cache folders and a folder of its own for its files.
struct FreshComputerLibrary
{
    juce::File folder;

    FreshComputerLibrary()
    {
        RepositoryHolder::deleteInstance();
        juce::File(RepositoryHolder::getComputerMusicDbPath()).deleteFile();
        for (int kind : {0, 1})
            juce::File(getDataFolderPath(kind)).deleteRecursively();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                     .getChildFile(juce::String(test->test_suite_name()) + "." + test->name());
        folder.deleteRecursively();
    }
};
