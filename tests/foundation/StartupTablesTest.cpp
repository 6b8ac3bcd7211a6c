/*
 * Pins the constant tables and numbers of the startup namespace. Reply keys are looked up to
 * integer codes, with std::nullopt for a key the table does not hold, and numbers are compared
 * within a relative tolerance. Keys and their order are written out again here, so reordering the
 * table fails the test.
 */
#include "foundation/startup/NumericConstants.h"
#include "foundation/startup/ReplyTables.h"
#include "foundation/startup/TextConstants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace startup;

TEST(StartupTables, ReplyAttributesMapResultAndFailureReason)
{
    EXPECT_EQ(findReplyCode(replyAttributes, "result"), 0);
    EXPECT_EQ(findReplyCode(replyAttributes, "failureReason"), 1);
    // The lookup is case-sensitive.
    EXPECT_EQ(findReplyCode(replyAttributes, "Result"), std::nullopt);
}

TEST(StartupTables, FailureReasonsHoldThirteenKeysWithCodesZeroToTwelveInOrder)
{
    const char* const keys[] = {"serverInternalProblems", "serviceCurrentlyDisabled", "unsupportedClientVersion",
                                "invalidLogin", "uploadingLimitReached", "publicationLimitReached", "noSession",
                                "invalidSession", "noFileOrTooLargeFileSelected", "problemsWithMixDocument",
                                "failedStreamPublicationRules", "badTrackUploaded", "mixNameOccupied"};
    // Must stop the test on a mismatch, because the loop below indexes the table by these
    // positions.
    ASSERT_EQ(failureReasons.size(), std::size(keys));
    for (int code = 0; code < static_cast<int>(std::size(keys)); ++code)
    {
        // Position, stored code and lookup have to agree: badTrackUploaded stands at index 11 and
        // has code 11.
        EXPECT_EQ(failureReasons[code].key, keys[code]);
        EXPECT_EQ(failureReasons[code].code, code);
        EXPECT_EQ(findReplyCode(failureReasons, keys[code]), code);
    }
    // This key belongs to replyAttributes; the tables are searched separately.
    EXPECT_EQ(findReplyCode(failureReasons, "result"), std::nullopt);
}

TEST(StartupTables, KeyPrefixesAndITunesUrlPrefix)
{
    // Compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(trackColumnKeyPrefix, "track_");
    EXPECT_STREQ(mixColumnKeyPrefix, "mix_");
    EXPECT_STREQ(caseColumnKeyPrefix, "case_");
    EXPECT_STREQ(iTunesLocalFileUrlPrefix, "file://localhost/");
}

// Expected values are worked out independently (Python's math module), not by the same formulas.
TEST(StartupTables, NumericConstantsMatchTheirFormulas)
{
    const struct
    {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"tempo analysis step", tempoAnalysisStep, 0.01},
        {"tempo envelope scale", tempoEnvelopeScale, 0.5002501250625312},
        {"cents per natural log", centsPerNaturalLog, 1731.2340490667561},
        {"crossfade step", crossfadeStepPerSample, 1.0 / 11025.0},
        {"2 cos(pi/64)", delayTwoCosPiOver64, 2.0 * 0.9987954562051724},
        {"0.5 cos(pi/64)", delayHalfCosPiOver64, 0.5 * 0.9987954562051724},
        {"ln 0.001 / ln 0.7", delayFeedbackRepeatsToSilence, 19.367088707438644},
        {"ln 20", filterLogLowestFrequency, 2.995732273553991},
        {"ln 20000 - ln 20", filterLogFrequencyRange, 3.0 * std::log(10.0)},
    };
    // The tolerance scales with the value: about 1.7e-9 for 1731.23 but only 1e-14 for 0.01.
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-12 * std::abs(c.expected)) << c.name;
}
