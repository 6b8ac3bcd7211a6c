/*
 * Checks mixes and cases in the repository: naming and numbering, images, play times, the order of
 * tracks in a case, and documents stored as blobs. Changes go through the repository under a lock,
 * often inside a ScopedTransaction that must be committed, and the result is read back both from
 * the repository and from the file with the SQL tool. The order of a case is the order of its
 * membership oids, so moving tracks means giving rows new oids, and callers need the map from old
 * to new.
 */
#include "musicdb/database/DbExceptions.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MixRowCopies.h"
#include "tests/musicdb/support/RepositoryFixture.h"

namespace
{
class MixesAndCasesTest : public RepositoryFixture
{
protected:
    // One case holding six tracks: memberships with oids 1 to 6.
    juce::int64 sixMemberCase()
    {
        // In the empty database the tracks get ids 1 to 6, the same numbers as their memberships.
        // The move tests rely on this to compare track ids with old oids.
        const auto ids = addTracks(6);
        const auto caseId = addCase("Case");
        MusicRepository::WriteLock lock(*repository);
        ScopedTransaction transaction(*repository);
        repository->addTracksToCase(lock, transaction, caseId, ids);
        transaction.commit();
        return caseId;
    }

    // Moves the memberships in front of the target oid, or to the end for -1. The map returned
    // goes from old oid to new oid and leaves out rows that kept theirs.
    std::map<juce::int64, juce::int64> move(std::vector<juce::int64> oids, juce::int64 target)
    {
        std::map<juce::int64, juce::int64> moved;
        ScopedTransaction transaction(*repository);
        repository->moveCaseTracks(transaction, oids, target, moved);
        transaction.commit();
        return moved;
    }

    // Track numbers of the memberships in oid order.
    std::string memberOrder() const { return tool("SELECT group_concat(track_id) FROM (SELECT track_id FROM casetracks ORDER BY oid);"); }
};
} // namespace

TEST_F(MixesAndCasesTest, MixIsCreatedRenamedAndCachedAndItsNumberComesFromTheNewestName)
{
    const auto seven = addMix("Mix 7");
    addMix("Mix 3");
    addMix("Mixtape");
    MusicRepository::WriteLock lock(*repository);
    // "Mixtape" lacks the space of the prefix and is passed over, so the newest match is "Mix 3",
    // although "Mix 7" has the larger number.
    EXPECT_EQ(repository->getHighestMixNameNumber(lock, "Mix ", ""), 3u);
    EXPECT_EQ(repository->getMixCount(), 3);

    auto record = repository->getMix(lock, seven);
    // The apostrophe would break a statement that pasted the name in unescaped, both in the update
    // and in the two lookups by name.
    record.name = "It's Mine";
    {
        ScopedTransaction transaction(*repository);
        repository->updateMix(lock, transaction, seven, record);
        transaction.commit();
    }
    EXPECT_EQ(repository->getMix(lock, seven).name, "It's Mine");
    EXPECT_GT(repository->getMix(lock, seven).date_modified, 0);
    EXPECT_TRUE(repository->mixNameExists(lock, "It's Mine"));
    EXPECT_EQ(repository->findMixIdsByName(lock, "It's Mine"), std::vector<juce::int64>{seven});
    EXPECT_EQ(tool("SELECT name FROM mixes WHERE mix_id = " + std::to_string(seven) + ";"), "It's Mine");

    repository->deleteMix(lock, seven);
    EXPECT_EQ(repository->getMixCount(), 2);
    EXPECT_EQ(repository->queryMixIds(nullptr, {0}, 0).size(), 2u);
}

TEST_F(MixesAndCasesTest, NameNumbersAreParsedByHandWhateverThePrefixHolds)
{
    for (const char* name : {"Case 7", "Case 3", "Case 12x", "Case -4", "Case %s 9", "case 20"})
        addCase(name);
    MusicRepository::ReadLock lock(*repository);
    // What is left between prefix and suffix must be digits alone. That rules out "12x", "-4" and
    // "%s 9", and "case 20" fails because the prefix is matched by case, which leaves 7 and 3.
    EXPECT_EQ(repository->getHighestCaseNameNumber(lock, "Case ", ""), 7u);
    EXPECT_EQ(repository->getHighestCaseNameNumber(lock, "Case %s ", ""), 9u);
    EXPECT_EQ(repository->getHighestCaseNameNumber(lock, "Case ", "x"), 12u);
    EXPECT_EQ(repository->getHighestCaseNameNumber(lock, "Nothing ", ""), 0u);
}

TEST_F(MixesAndCasesTest, TheLargestMixNumberComesFromEveryMatchingNameNotTheNewest)
{
    for (const char* name : {"mix 40", "Mix 03", "Mix 10x", "Mixtape", "Mix 02"})
        addMix(name);
    MusicRepository::ReadLock lock(*repository);
    // "Mix 03" counts as 3 in spite of its leading zero, "mix 40" differs in case, and "Mix 10x"
    // counts just when the suffix is "x".
    EXPECT_EQ(getLargestMixNameNumber(*repository, lock, "Mix ", ""), 3u);
    EXPECT_EQ(repository->getHighestMixNameNumber(lock, "Mix ", ""), 2u) << "the newest name's number stays as it was";
    EXPECT_EQ(getLargestMixNameNumber(*repository, lock, "Mix ", "x"), 10u);
    EXPECT_EQ(getLargestMixNameNumber(*repository, lock, "Nothing ", ""), 0u);
}

TEST_F(MixesAndCasesTest, ACopiedMixImageIsANewRowWithTheSameData)
{
    const int original = repository->insertMixImage("c2xlZXZl");
    const int copy = copyMixImage(*repository, original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(tool("SELECT data FROM miximages WHERE id = " + std::to_string(copy) + ";"), "c2xlZXZl");
    // A missing source gives 0 and inserts nothing, so the table still holds the original and its
    // one copy.
    EXPECT_EQ(copyMixImage(*repository, 9999), 0) << "no row, no copy";
    EXPECT_EQ(tool("SELECT count(*) FROM miximages;"), "2");
}

TEST_F(MixesAndCasesTest, AMissingMixGivesAnEmptyRecordThatStaysCached)
{
    MusicRepository::ReadLock lock(*repository);
    // An unknown id is no error: the caller gets a record with default values, and asking again
    // gives the same.
    EXPECT_EQ(repository->getMix(lock, 77).name, "");
    EXPECT_EQ(repository->getMix(lock, 77).times_played, 0);
    EXPECT_EQ(repository->getCase(lock, 77).name, "");
}

TEST_F(MixesAndCasesTest, CasePlayTimeIsTheSumOfItsTracksOrZeroWhenOneIsUnknown)
{
    const auto caseId = sixMemberCase();
    MusicRepository::WriteLock lock(*repository);
    // Six tracks of 200 seconds each make 1200.
    EXPECT_EQ(repository->getCase(lock, caseId).play_time_secs, 1200);

    auto silent = makeTrack("Silent");
    // Zero stands for an unknown play time, and one such track makes the total of the case 0
    // instead of a sum that is too low.
    silent.play_time_secs = 0;
    const auto silentId = addTrack(silent);
    {
        ScopedTransaction transaction(*repository);
        repository->addTracksToCase(lock, transaction, caseId, {silentId});
        transaction.commit();
    }
    EXPECT_EQ(repository->getCase(lock, caseId).play_time_secs, 0);
    {
        ScopedTransaction transaction(*repository);
        // The silent track was the seventh added, so 7 is the oid of its membership; removing it
        // brings the sum back.
        repository->removeCaseTracks(transaction, {7});
        transaction.commit();
    }
    EXPECT_EQ(repository->getCase(lock, caseId).play_time_secs, 1200);

    // A track's new play time reaches its cases when it is written back.
    auto longer = makeTrack("Track 1");
    longer.play_time_secs = 500;
    repository->updateTrack(lock, 1, longer, trackColumnBit(TrackColumn::play_time_secs), true);
    repository->flush();
    // One track now has 500 seconds and five still have 200: 500 + 5 * 200 = 1500. The cached case
    // record must follow as well as the row.
    EXPECT_EQ(tool("SELECT play_time_secs FROM cases;"), "1500");
    EXPECT_EQ(repository->getCase(lock, caseId).play_time_secs, 1500);
}

TEST_F(MixesAndCasesTest, MovingFiveInFrontOfTwoReinsertsTheRowsFromTwoOn)
{
    sixMemberCase();
    const auto moved = move({5}, 2);
    EXPECT_EQ(memberOrder(), "1,5,2,3,4,6");
    // Row 5 keeps its oid and the rows that must come after it, 2, 3, 4 and 6, are inserted again
    // as 7 to 10. Row 1 lies in front of the target and is untouched.
    EXPECT_EQ(moved, (std::map<juce::int64, juce::int64>{{2, 7}, {3, 8}, {4, 9}, {6, 10}}));
    EXPECT_EQ(tool("SELECT oid FROM casetracks WHERE track_id = 5;"), "5");
}

TEST_F(MixesAndCasesTest, MovingToTheEndReinsertsOnlyTheMovedRows)
{
    sixMemberCase();
    const auto moved = move({2, 4}, -1);
    EXPECT_EQ(memberOrder(), "1,3,5,6,2,4");
    EXPECT_EQ(moved, (std::map<juce::int64, juce::int64>{{2, 7}, {4, 8}}));
}

TEST_F(MixesAndCasesTest, TheOidMapIsExactForAnyOrderOfTheListedOids)
{
    sixMemberCase();
    // The moved rows keep their order in the case, not the order in the list: 1 becomes 7 and 5
    // becomes 8. Rows 3, 4 and 6 follow as 9 to 11, and row 2 stays in front.
    const auto moved = move({5, 1}, 3);
    EXPECT_EQ(memberOrder(), "2,1,5,3,4,6");
    EXPECT_EQ(moved, (std::map<juce::int64, juce::int64>{{1, 7}, {5, 8}, {3, 9}, {4, 10}, {6, 11}}));
    // Since track ids equal the old oids, the row at the new oid must hold the track whose number
    // is the old one.
    for (const auto& [oldOid, newOid] : moved)
        EXPECT_EQ(tool("SELECT track_id FROM casetracks WHERE oid = " + std::to_string(newOid) + ";"), std::to_string(oldOid));
}

TEST_F(MixesAndCasesTest, DocumentBlobIsReadInPiecesOf4096Bytes)
{
    const auto mixId = addMix("Mix");
    std::vector<char> document(10000);
    for (size_t i = 0; i < document.size(); ++i)
        document[i] = char(i * 7);
    MusicRepository::WriteLock lock(*repository);
    {
        ScopedTransaction transaction(*repository);
        auto blob = repository->createMixContentBlob(lock, transaction, mixId, 10000);
        blob->write(document.data(), 6000);
        // A write goes on where the last one ended, so the two pieces fill the 10000 bytes given
        // when the blob was created.
        blob->write(document.data() + 6000, 4000);
        // The blob is closed before the commit, so that no handle is still open on the row when
        // its transaction ends.
        blob.reset();
        transaction.commit();
    }
    ScopedTransaction transaction(*repository);
    auto blob = repository->openMixContentBlob(lock, transaction, mixId);
    EXPECT_EQ(blob->getSize(), 10000);
    std::vector<char> read(10000);
    std::vector<int> pieces;
    int total = 0;
    do
        pieces.push_back(blob->read(read.data() + total, 4096));
    while ((total += pieces.back()) < 10000 || pieces.back() != 0);
    EXPECT_EQ(pieces, (std::vector<int>{4096, 4096, 1808, 0}));
    EXPECT_EQ(read, document);
    EXPECT_EQ(tool("SELECT length(structured_ct) FROM mixes;"), "10000");
}

TEST_F(MixesAndCasesTest, BlobOfAMissingRowThrowsWithTheResultCode)
{
    MusicRepository::ReadLock lock(*repository);
    ScopedTransaction transaction(*repository);
    try
    {
        repository->openMixImageBlob(lock, transaction, 5);
        FAIL();
    }
    catch (const tl::DbErrorException& error)
    {
        // The exception has to carry the database's own code, where 0 would mean success.
        EXPECT_NE(error.getResultCode(), 0);
    }
}

TEST_F(MixesAndCasesTest, DeletingAMixRemovesItsImageAndDeletingACaseKeepsIts)
{
    const int mixImage = repository->insertMixImage("aW1hZ2U=");
    const int caseImage = repository->insertMixImage("Y2FzZQ==");
    tl::MixMd mix;
    mix.mix_image = mixImage;
    const auto mixId = repository->insertMix(mix);
    tl::CaseMd record;
    record.image_id = caseImage;
    const auto caseId = repository->insertCase(record);
    {
        // This block ends the blob, the transaction and the read lock, in that order, before the
        // write lock is taken for the deletions.
        MusicRepository::ReadLock lock(*repository);
        ScopedTransaction transaction(*repository);
        auto blob = repository->openMixImageBlob(lock, transaction, mixImage);
        char data[8];
        ASSERT_EQ(blob->read(data, 8), 8);
        EXPECT_EQ(std::string(data, 8), "aW1hZ2U=");
    }
    MusicRepository::WriteLock lock(*repository);
    repository->deleteMix(lock, mixId);
    repository->deleteCase(lock, caseId);
    // A mix owns its image, so that row goes with it. The image of a case outlives the case.
    EXPECT_EQ(tool("SELECT id FROM miximages;"), std::to_string(caseImage));
    EXPECT_EQ(repository->getCaseCount(), 0);
}
