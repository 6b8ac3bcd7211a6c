/*
 * Checks the switch that keeps the player's library files on a device, from ticking it to export,
 * removal and refusal. Ticking creates just a marker file; the writing comes later, when
 * RepositoryHolder flushes or closes the device library and runs the installed hook. The tests
 * count tabs on the recording panel to count exports, and date files back to see whether they were
 * rewritten. The hook and the panel pointer outlive a single test, so the fixture sets both before
 * each test and clears them afterwards.
 */
#include "exchange/mep7000/Compatibility.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/exchange/mep7000/Mep7000Fixture.h"
#include "tests/support/RecordingProgressPool.h"

#include <juce_events/juce_events.h>

namespace
{
// The device library with its flush hook installed as the program's start-up installs it, and a
// recording progress panel.
class Mep7000Compatibility : public Mep7000Fixture
{
protected:
    RecordingProgressPool panel; // one tab per export

    Mep7000Compatibility()
    {
        juce::MessageManager::getInstance(); // this thread runs the messages the export lets through
        VantrelleHolder::getInstance()->setProgressPoolComponent(&panel);
        RepositoryHolder::setDeviceFlushHook(mep7000::exportLibraryIfNeeded);
        addTracks({{"/vrdb_tracks/a/one.mp3", "One", "Artist", "Album", "Rock", 1, 120.0f, 1000}});
    }
    // The body runs before the members are destroyed, so the pointer to panel is withdrawn while
    // panel still exists.
    ~Mep7000Compatibility() override
    {
        RepositoryHolder::setDeviceFlushHook({});
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
    }

    juce::File marker() const { return root.getChildFile(".Vantrelle/._mep_7000_compatible"); }

    // Every library file dated back to 2001, so that a rewrite shows.
    void ageLibraryFiles()
    {
        // JUCE counts months from 0, so this is 1 January 2001. A failed ASSERT_TRUE leaves just
        // this helper, not the calling test.
        for (const auto* name : mep7000::libraryFileNames)
            ASSERT_TRUE(libraryFile(name).setLastModificationTime(juce::Time(2001, 0, 1, 0, 0)));
    }
    // A missing file does not read as 2001 and so counts as rewritten. A result of 0 therefore
    // needs libraryFilesExist beside it to show that the files are there.
    int agedFiles() const
    {
        int aged = 0;
        for (const auto* name : mep7000::libraryFileNames)
            aged += libraryFile(name).getLastModificationTime().getYear() == 2001 ? 1 : 0;
        return aged;
    }
};

TEST_F(Mep7000Compatibility, TickingCreatesTheMarkerAndTheNextFlushWritesTheFiles)
{
    EXPECT_FALSE(mep7000::isCompatibilityEnabled());
    mep7000::setCompatibilityEnabled(true);
    EXPECT_TRUE(marker().existsAsFile());
    EXPECT_TRUE(mep7000::isCompatibilityEnabled());
    EXPECT_FALSE(root.getChildFile("PIONEER").exists()) << "only the marker";

    RepositoryHolder::flushDeviceRepository();
    EXPECT_TRUE(mep7000::libraryFilesExist(root));
    EXPECT_EQ(readLibrary()["tracks"].size(), 1);
    EXPECT_EQ(panel.addedCount(), 1);
    ASSERT_EQ(panel.allUpdates().size(), 1u);
    EXPECT_EQ(panel.allUpdates()[0].value, 0.5);
    EXPECT_EQ(panel.allUpdates()[0].text, "MEP-7000");
    EXPECT_EQ(panel.removedTabs(), std::vector<int>{1});

    ageLibraryFiles();
    RepositoryHolder::flushDeviceRepository();
    EXPECT_EQ(agedFiles(), 3) << "no change since the last flush: nothing written";

    libraryFile("PDBL.DB").deleteFile();
    RepositoryHolder::flushDeviceRepository();
    EXPECT_TRUE(mep7000::libraryFilesExist(root));
    EXPECT_EQ(agedFiles(), 0) << "a missing file makes the next flush export all three";

    ageLibraryFiles();
    addTracks({{"/vrdb_tracks/a/two.mp3", "Two", "Artist", "Album", "Rock", 2, 120.0f, 1000}});
    {
        // The inner block ends the lock before the close below starts its export.
        MusicRepository::WriteLock changed(library); // a change marks the library modified
    }
    RepositoryHolder::closeDeviceRepository();
    EXPECT_FALSE(RepositoryHolder::hasDeviceRepository());
    EXPECT_EQ(agedFiles(), 0) << "closing a changed library exports it";
    const auto found = readLibrary();
    EXPECT_EQ(titlesOf(found, found["browse"][3]["lists"][0]["entries"]), "One|Two") << "the title index";
    // One tab for the first flush, one for the flush after the deletion and one for the close; the
    // flush without a change adds none.
    EXPECT_EQ(panel.addedCount(), 3);
}

TEST_F(Mep7000Compatibility, UntickingRemovesTheMarkerAndTheFilesButKeepsFoldersAndBackups)
{
    mep7000::setCompatibilityEnabled(true);
    RepositoryHolder::flushDeviceRepository();
    // A backup carries the library file's name with a dot in front. Switching off must remove the
    // three plain names and leave this one alone.
    const auto backup = libraryFolder().getChildFile(".PDTL.DB");
    ASSERT_TRUE(backup.replaceWithText("older"));

    mep7000::setCompatibilityEnabled(false);
    EXPECT_FALSE(marker().exists());
    for (const auto* name : mep7000::libraryFileNames)
        EXPECT_FALSE(libraryFile(name).exists()) << name;
    EXPECT_TRUE(backup.existsAsFile());
    EXPECT_TRUE(libraryFolder().isDirectory());

    RepositoryHolder::flushDeviceRepository();
    EXPECT_FALSE(libraryFile("PDTL.DB").exists()) << "no export without the marker";
    EXPECT_EQ(panel.addedCount(), 1);
}

TEST_F(Mep7000Compatibility, WithoutADeviceTheSwitchThrowsAndReadsOff)
{
    mep7000::setCompatibilityEnabled(true);
    RepositoryHolder::closeDeviceRepository();
    mounts.unmount(root.getFullPathName());
    // Reading the state without a device answers false, while setting it throws for either value.
    EXPECT_FALSE(mep7000::isCompatibilityEnabled());
    EXPECT_THROW(mep7000::setCompatibilityEnabled(true), std::exception);
    EXPECT_THROW(mep7000::setCompatibilityEnabled(false), std::exception);
}

TEST_F(Mep7000Compatibility, ACloseAskedForWhileTheExportDrawsItsTabRunsAfterTheExport)
{
    mep7000::setCompatibilityEnabled(true);
    bool exportedBeforeClose = false;
    // callAsync just queues the lambda. Nothing in this test runs messages before the flush below,
    // so the lambda runs from inside that flush, in the middle of the export.
    juce::MessageManager::callAsync([&] {
        RepositoryHolder::closeDeviceRepository(); // the device leaving while the tab is drawn
        RepositoryHolder::flushDeviceRepository();
        EXPECT_TRUE(RepositoryHolder::hasDeviceRepository()) << "postponed";
        // True when the library files are not there yet, which proves that the lambda ran before
        // the writing and not after it.
        exportedBeforeClose = !mep7000::libraryFilesExist(root);
    });
    RepositoryHolder::flushDeviceRepository();

    EXPECT_TRUE(exportedBeforeClose) << "the close was asked for before the files were written";
    EXPECT_FALSE(RepositoryHolder::hasDeviceRepository()) << "and ran once the export had returned";
    EXPECT_TRUE(mep7000::libraryFilesExist(root));
    // Neither the nested flush nor the postponed close may start another export, so the count
    // stays at one tab.
    EXPECT_EQ(panel.addedCount(), 1) << "no second export";
}
} // namespace
