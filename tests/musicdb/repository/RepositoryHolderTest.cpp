/*
 * Checks the life of the two libraries that RepositoryHolder keeps, one in the computer's data
 * folder and one on a device. The getters open a library on first use; closing the device or
 * deleting the instance must flush before the repository goes. The holder's state is static and
 * shared by the tests, so the fixture clears it after each of them. Tests set up files, the device
 * and the locale before calling a getter, since opening is when these take effect, and read the
 * files with a separate tool.
 */
#include "foundation/errors/RelleException.h"
#include "foundation/files/DataFolders.h"
#include "foundation/text/LocaleName.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <gtest/gtest.h>

namespace
{
// Plays the part of a device with a folder under the test's home directory. The test has to create
// the folder itself.
class FolderDevice : public IDeviceLocation
{
public:
    bool isDeviceConnected() const override { return connected; }
    // The path ends in a slash because callers append the file name directly, as in "music.db"
    // below.
    juce::String getDeviceFolderPath() const override { return folder.getFullPathName() + "/"; }

    bool connected = true;
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("device/.Vantrelle");
};

class RepositoryHolderTest : public testing::Test
{
protected:
    // The holder and the locale provider are static. Without this reset the next test would start
    // with an open repository or the locale of this one.
    ~RepositoryHolderTest() override
    {
        RepositoryHolder::deleteInstance();
        localisation::setLocaleNameProvider({});
    }
};

juce::StringArray titlesByTitle(MusicRepository& repository)
{
    TrackQuery query;
    query.sortColumns = {TrackColumn::title};
    juce::StringArray titles;
    // The ids come back in the order of the sort, and each record is then read under a short read
    // lock of its own.
    for (const auto id : repository.queryTrackIds(query))
    {
        MusicRepository::ReadLock lock(repository);
        titles.add(repository.getTrack(lock, id, false)->title);
    }
    return titles;
}

void addTitles(MusicRepository& repository, const juce::StringArray& titles)
{
    ScopedTransaction transaction(repository);
    for (const auto& title : titles)
    {
        tl::TrackMd track;
        track.title = title;
        repository.insertTrack(transaction, track);
    }
    // Both titles are inserted in one transaction, which has to be committed for them to stay.
    transaction.commit();
}
} // namespace

TEST_F(RepositoryHolderTest, DeviceRepositoryGetterThrowsWithoutADevice)
{
    try
    {
        RepositoryHolder::getDeviceRepository();
        FAIL();
    }
    catch (const DatabaseErrorException& error)
    {
        EXPECT_NE(std::string(error.what()).find("vantrelle_device_not_connected"), std::string::npos);
    }
    // Closing is allowed when nothing is open. The path below then consists of an empty folder,
    // the slash and the file name.
    EXPECT_NO_THROW(RepositoryHolder::closeDeviceRepository());
    EXPECT_EQ(RepositoryHolder::getDeviceMusicDbPath(), "/music.db");
}

TEST_F(RepositoryHolderTest, ComputerRepositoryOpensInTheDataFolderAndBecomesCurrent)
{
    EXPECT_FALSE(RepositoryHolder::hasComputerRepository());
    auto* computer = RepositoryHolder::getComputerRepository();
    // The first call opened the library, and the second must return the same object rather than
    // open the file again.
    EXPECT_EQ(RepositoryHolder::getComputerRepository(), computer);
    EXPECT_EQ(MusicRepository::getCurrent(), computer);
    EXPECT_TRUE(RepositoryHolder::hasComputerRepository());
    EXPECT_EQ(sqliteToolQuery(getDataFolderFile("music.db").toStdString(), "PRAGMA user_version;"), "677");
}

TEST_F(RepositoryHolderTest, AnUnreadableComputerLibraryIsReportedAndRethrown)
{
    juce::File(getDataFolderFile("music.db")).getParentDirectory().createDirectory();
    // The file has to exist before the getter runs, or a new library would be created in its
    // place.
    juce::File(getDataFolderFile("music.db")).replaceWithText("not a database, just text long enough to be read");
    // The recorder must be alive before the failing call, because it is what catches the message
    // box.
    RecordingMessageBoxes boxes;
    EXPECT_THROW(RepositoryHolder::getComputerRepository(), std::exception);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "could_not_connect_to_music_db_title");
    EXPECT_EQ(boxes.shown[0].message, "could_not_connect_to_music_db_message");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::warning);
    // The failed opening leaves no half-made repository behind in the holder.
    EXPECT_FALSE(RepositoryHolder::hasComputerRepository());
}

// Every repository is flushed before it is deleted, at exit and when the device goes away.
TEST_F(RepositoryHolderTest, RepositoriesAreFlushedBeforeTheyAreDeleted)
{
    FolderDevice device;
    device.folder.createDirectory();
    const auto devicePath = device.getDeviceFolderPath() + "music.db";
    // A temporary that is destroyed in the same statement: it creates the library file, which the
    // holder then opens through the device.
    MusicRepository(devicePath, MusicRepository::libraryFlags, 10, "x");
    RepositoryHolder::setDeviceLocation(&device);

    // The empty track is committed to the file, but its title is changed in memory alone. The
    // title can therefore reach the file just by the flush that is being tested.
    const auto rename = [](MusicRepository& repository, const juce::String& title) {
        juce::int64 id;
        {
            ScopedTransaction transaction(repository);
            id = repository.insertTrack(transaction, tl::TrackMd());
            transaction.commit();
        }
        MusicRepository::WriteLock lock(repository);
        tl::TrackMd changed;
        changed.title = title;
        repository.updateTrack(lock, id, changed, trackColumnBit(TrackColumn::title), true);
    };
    rename(*RepositoryHolder::getDeviceRepository(), "On device");
    rename(*RepositoryHolder::getComputerRepository(), "On computer");

    RepositoryHolder::closeDeviceRepository();
    // Read while the computer's library is still open: closing the device must flush by itself and
    // not wait for the holder to be deleted.
    EXPECT_EQ(sqliteToolQuery(devicePath.toStdString(), "SELECT title FROM tracks;"), "On device");
    RepositoryHolder::deleteInstance();
    EXPECT_EQ(sqliteToolQuery(getDataFolderFile("music.db").toStdString(), "SELECT title FROM tracks;"), "On computer");
    EXPECT_EQ(MusicRepository::getCurrent(), nullptr);
}

TEST_F(RepositoryHolderTest, AVolumeComingBackTakesBackTheComputerLibrarysTracks)
{
    auto& computer = *RepositoryHolder::getComputerRepository();
    const auto volume = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("stick");
    volume.createDirectory();
    // The second line is the identity, and the track below carries it as its disc id with a
    // location relative to the volume.
    volume.getChildFile(".VantrelleDiscId.txt").replaceWithText("Vantrelle\nstick-identity\n");
    tl::TrackMd track;
    track.discid = "stick-identity";
    track.location = "music/a.mp3";
    juce::int64 id;
    {
        ScopedTransaction transaction(computer);
        id = computer.insertTrack(transaction, track);
        transaction.commit();
    }

    // The test connects nothing itself, so opening the computer's library must have tied it to the
    // shared dictionary. The flush is needed because the tool reads the file.
    DiscIdDictionary::getInstance().addVolumes({volume.getFullPathName()});
    computer.flush();
    EXPECT_EQ(sqliteToolQuery(getDataFolderFile("music.db").toStdString(),
                              "SELECT location, discid FROM tracks WHERE track_id = " + std::to_string(id) + ";"),
              (volume.getFullPathName() + "/music/a.mp3|" + volume.getFullPathName()).toStdString());
}

// Swedish sorts "Ö" after "Z", English beside "O": each opening, of either library, takes the locale
// that the program's language gives at that moment.
TEST_F(RepositoryHolderTest, EveryOpeningSortsWithTheCollationOfTheCurrentLocale)
{
    FolderDevice device;
    device.folder.createDirectory();
    MusicRepository(device.getDeviceFolderPath() + "music.db", MusicRepository::libraryFlags, 10, "x");
    const juce::String zeta = "Zeta", osten = juce::CharPointer_UTF8("\xc3\x96sten");
    const std::vector<std::pair<juce::String, juce::StringArray>> cases{{"sv_SE", {zeta, osten}}, {"en", {osten, zeta}}};
    for (const auto& [locale, expected] : cases)
    {
        // A structured binding cannot be captured by its plain name in C++17, so the lambda takes
        // a copy. It must be set before the getters open the libraries.
        localisation::setLocaleNameProvider([locale = locale] { return locale; });
        // Drops the open repositories so that the getters open them again; the device is then
        // given before the getters are called.
        RepositoryHolder::deleteInstance();
        RepositoryHolder::setDeviceLocation(&device);
        for (auto* repository : {RepositoryHolder::getComputerRepository(), RepositoryHolder::getDeviceRepository()})
        {
            // The titles are inserted in the first round. The second opens the same files with
            // another locale, so rows written under Swedish must come out in English order.
            if (repository->getTrackCount() == 0)
                addTitles(*repository, {zeta, osten});
            EXPECT_EQ(titlesByTitle(*repository), expected) << locale;
        }
    }
}
