/*
 * Turns result rows into lists through SQLite's untyped row callbacks, and ids into the text of an
 * SQL list.
 */
#include "musicdb/repository/RepositoryRows.h"

#include "musicdb/database/SqlText.h"

int collectNumber(void* numbers, int, char** texts, char**)
{
    static_cast<std::vector<juce::int64>*>(numbers)->push_back(int64FromColumn(texts[0]));
    // A result other than 0 would make SQLite stop the query.
    return 0;
}

int collectText(void* texts, int, char** columns, char**)
{
    static_cast<juce::StringArray*>(texts)->add(textFromColumn(columns[0]));
    return 0;
}

int collectNumberPair(void* pairs, int, char** texts, char**)
{
    static_cast<std::vector<std::pair<juce::int64, juce::int64>>*>(pairs)->emplace_back(int64FromColumn(texts[0]),
                                                                                        int64FromColumn(texts[1]));
    return 0;
}

juce::String sqlIdList(const std::vector<juce::int64>& ids)
{
    // No ids give "()", which SQLite accepts after IN as a set that matches nothing.
    juce::StringArray texts;
    for (const auto id : ids)
        texts.add(sqlSigned(id));
    return "(" + texts.joinIntoString(",") + ")";
}
