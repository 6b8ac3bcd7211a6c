/*
 * Checks what the upgrade does to the mix documents stored as blobs in the mixes table. One test
 * upgrades a whole library and loads each document back through MusicRepository, using
 * toolEffectsOf to flatten its effects. The other calls convertStoredMix directly with a save that
 * fails, to show that one bad mix neither loses its old document nor stops the next mix.
 */
#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/graph/ForEachChild.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/upgrade/StoredMixDocuments.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"

using namespace vexolin::audioengine;

namespace
{
// The effects in the automated tools of a document's clips, as (delay, switched on) pairs.
std::vector<std::pair<bool, bool>> toolEffectsOf(MixDocument& document)
{
    std::vector<std::pair<bool, bool>> effects;
    // Walks from tracks to clips to the processes in a clip. Each clip must be a container, or the
    // reference cast throws, while a process that is not an automated tool is skipped.
    forEachChild(document.getTracks(), [&](AudioProcess& clip) {
        forEachChild(dynamic_cast<AudioProcessContainer&>(clip), [&](AudioProcess& process) {
            if (auto* tool = dynamic_cast<AutomatedAudioProcess*>(&process))
                forEachChild(*tool, [&](AudioProcess& effect) {
                    effects.emplace_back(dynamic_cast<DelayAudioProcess*>(&effect) != nullptr,
                                         dynamic_cast<SerialAudioInterface&>(effect).isActive());
                });
        });
    });
    return effects;
}
} // namespace

class MixDocumentStepsTest : public OldLibraryFixture
{
};

TEST_F(MixDocumentStepsTest, StoredDocumentsKeepOnlyTheirSwitchedOnEffectsAndGiveThePlayTimes)
{
    makeLibrary(666);
    upgrade();

    MusicRepository repository(databaseFile.getFullPathName(), MusicRepository::libraryFlags, 100, {});
    MusicRepository::ReadLock readLock(repository);
    ScopedTransaction transaction(repository);
    for (const juce::int64 mixId : {1, 2})
    {
        MixDocument document({});
        ASSERT_EQ(document.loadFromBlob(*repository.openMixContentBlob(readLock, transaction, mixId)), "") << mixId;
        // A single pair is expected for each mix: one delay, switched on. A switched-off effect
        // left behind would add a second pair and fail the comparison.
        EXPECT_EQ(toolEffectsOf(document), (std::vector<std::pair<bool, bool>>{{true, true}})) << mixId;
    }
    EXPECT_EQ(tool("SELECT mix_id, play_time_secs FROM mixes ORDER BY mix_id;"), "1|200\n2|95");
}

TEST_F(MixDocumentStepsTest, MixWhoseSaveFailsKeepsItsOldDocument)
{
    makeLibrary(669);
    const auto stored = tool("SELECT hex(structured_ct) FROM mixes WHERE mix_id = 1;");
    // Overwrites the first half of the blob and then reports an error, so the stored bytes are
    // already damaged when the failure is known. An empty string would mean success.
    const MixDocumentSave failHalfWay = [](MixDocument&, DbBlob& blob) {
        const std::vector<char> half(size_t(blob.getSize() / 2), 'x');
        blob.write(half.data(), int(half.size()));
        return juce::String("the disk is full");
    };
    {
        MusicRepository repository(databaseFile.getFullPathName(), 0);
        MusicRepository::WriteLock writeLock(repository);
        ScopedTransaction transaction(repository);
        // Both mixes are converted in one transaction that is then committed. The failed first mix
        // must therefore be put back on its own, since rolling back the whole transaction would
        // also undo the second.
        convertStoredMix(repository, writeLock, transaction, 1, failHalfWay);
        convertStoredMix(repository, writeLock, transaction, 2);
        transaction.commit();
    }
    EXPECT_EQ(tool("SELECT hex(structured_ct) FROM mixes WHERE mix_id = 1;"), stored);
    // Sixteen hex digits are the first eight bytes. Mix 1 still holds its old document, so its
    // start serves as the sample of the old form that mix 2 must no longer show.
    EXPECT_NE(tool("SELECT hex(structured_ct) FROM mixes WHERE mix_id = 2;").substr(0, 16), stored.substr(0, 16));
}
