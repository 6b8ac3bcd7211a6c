/*
 * Makes the shut-down flush fail by letting a separate sqlite3 process hold an exclusive lock on
 * the computer library, then checks what is reported. A track is committed first and its title
 * changed afterwards, so that a change is waiting when the lock is taken. The flush runs with
 * stderr and the logger captured, and the lock is released before the repository is deleted.
 */
#include "app/startup/ShutdownFlush.h"
#include "foundation/files/DataFolders.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/database/ScopedTransaction.h"
#include "tests/support/CapturingLogger.h"

#include <boost/process.hpp>

#include <gtest/gtest.h>

namespace bp = boost::process;

// Library changes that cannot be written back at exit are lost: the shut-down goes on, and says so
// on stderr and in the log.
TEST(ShutdownFlush, AFlushBlockedByAnotherProgramsLockIsReportedAndShutDownGoesOn)
{
    auto& repository = *RepositoryHolder::getComputerRepository();
    juce::int64 id;
    {
        ScopedTransaction transaction(repository);
        id = repository.insertTrack(transaction, tl::TrackMd());
        transaction.commit();
    }
    {
        // Changed under a write lock and not in a transaction, this title is what the flush has
        // left to write.
        MusicRepository::WriteLock lock(repository);
        tl::TrackMd changed;
        changed.title = "Changed";
        repository.updateTrack(lock, id, changed, trackColumnBit(TrackColumn::title), true);
    }

    bp::opstream commands;
    bp::ipstream replies;
    bp::child sqlite(bp::search_path("sqlite3"), getDataFolderFile("music.db").toStdString(), bp::std_in < commands,
                     bp::std_out > replies);
    commands << "BEGIN EXCLUSIVE;\nSELECT 'locked';\n" << std::flush;
    std::string reply;
    // Waits for the reply that follows BEGIN EXCLUSIVE; without it the flush could run before the
    // lock is held and succeed.
    std::getline(replies, reply);
    ASSERT_EQ(reply, "locked");

    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    testing::internal::CaptureStderr();
    flushComputerRepositoryAtShutdown();
    const auto errors = testing::internal::GetCapturedStderr();
    // The logger is a local object, so JUCE must let go of it before the test ends.
    juce::Logger::setCurrentLogger(nullptr);
    commands << "ROLLBACK;\n.quit\n" << std::flush;
    sqlite.wait();

    EXPECT_NE(errors.find("Warning: failed to flush out DB changes!"), std::string::npos) << errors;
    ASSERT_GE(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[logger.lines.size() - 1].startsWith("ERR ** "));
    EXPECT_TRUE(logger.lines[logger.lines.size() - 1].endsWith("Warning: failed to flush out DB changes!"));
    RepositoryHolder::deleteInstance();
}
