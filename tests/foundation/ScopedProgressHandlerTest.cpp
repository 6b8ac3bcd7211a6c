/*
 * Runs progress handlers against a recording pool, then reads back which tabs were added, updated
 * and removed. A handler's tab lives as long as its scope, so the blocks decide when it goes, and
 * the pool is declared first so that it outlives the handlers.
 */
#include "foundation/dialogs/ScopedProgressHandler.h"
#include "tests/support/RecordingProgressPool.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ScopedProgressHandler, OpensATabUpdatesItAndRemovesItEvenWhenTheJobThrows)
{
    RecordingProgressPool pool;
    try
    {
        // Declared inside the try block: unwinding destroys it before the catch is entered, and
        // nothing else here asks for the tab's removal.
        ScopedProgressHandler progress(pool);
        progress.update(0.5, [] { return juce::String("copy"); });
        progress.updateWithTextKey(-1.0, "");
        throw std::runtime_error("the job failed");
    }
    catch (const std::runtime_error&)
    {
    }
    ASSERT_EQ(pool.addedCount(), 1);
    EXPECT_EQ(pool.removedTabs(), std::vector<int>{1});
    const auto updates = pool.allUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].text, "copy");
    EXPECT_EQ(updates[0].value, 0.5);
    EXPECT_EQ(updates[1].text, "") << "an empty key gives an empty text";
    EXPECT_EQ(updates[1].value, -1.0);
}

TEST(ScopedProgressHandler, TextKeysAreTranslatedIntoTheCurrentLanguage)
{
    // setCurrentMappings takes ownership. The nullptr below deletes the mappings again, so the
    // provider has to be called in between.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(juce::String::fromUTF8("\"analysing\" = \"Analyse läuft\""), false));
    const auto text = makeTextKeyProvider("analysing")();
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_EQ(text, juce::String::fromUTF8("Analyse läuft"));
    EXPECT_EQ(makeTextKeyProvider("analysing")(), "analysing") << "untranslated keys show themselves";
}

TEST(ScopedProgressHandler, CancelButtonSetsTheFlagEvenAfterTheJobHasGone)
{
    RecordingProgressPool pool;
    {
        ScopedProgressHandlerWithCancel progress(pool);
        EXPECT_FALSE(progress.isCancelled());
        ASSERT_TRUE(pool.pressCancel(progress.getId()));
        EXPECT_TRUE(progress.isCancelled());
    }
    EXPECT_TRUE(pool.pressCancel(1)) << "the tab outlives the job by 2 s; its button must stay harmless";
    ScopedProgressHandler plain(pool);
    // No cancel button belongs to this tab, so there is nothing to press.
    EXPECT_FALSE(pool.pressCancel(plain.getId()));
}
