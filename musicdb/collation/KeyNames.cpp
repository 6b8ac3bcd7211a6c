/*
 * Turns the spelling of a musical key into its canonical form by a plain search through a constant
 * table. The table holds both canonical forms and aliases, so normalizing a result again gives the
 * same result.
 */
#include "musicdb/collation/KeyNames.h"

#include <array>
#include <utility>

namespace
{
using KeyAlias = std::pair<std::string_view, const char*>;

// The 66 canonical spellings map to themselves; then the lower-case aliases, in which a single
// letter is a minor key.
constexpr std::array<KeyAlias, 111> keyTable{{
    {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"},
    {"Am", "Am"}, {"Bm", "Bm"}, {"Cm", "Cm"}, {"Dm", "Dm"}, {"Em", "Em"}, {"Fm", "Fm"}, {"Gm", "Gm"},
    {"A#", "A#"}, {"B#", "B#"}, {"C#", "C#"}, {"D#", "D#"}, {"E#", "E#"}, {"F#", "F#"}, {"G#", "G#"},
    {"A#m", "A#m"}, {"B#m", "B#m"}, {"C#m", "C#m"}, {"D#m", "D#m"}, {"E#m", "E#m"}, {"F#m", "F#m"}, {"G#m", "G#m"},
    {"Ab", "Ab"}, {"Bb", "Bb"}, {"Cb", "Cb"}, {"Db", "Db"}, {"Eb", "Eb"}, {"Fb", "Fb"}, {"Gb", "Gb"},
    {"Abm", "Abm"}, {"Bbm", "Bbm"}, {"Cbm", "Cbm"}, {"Dbm", "Dbm"}, {"Ebm", "Ebm"}, {"Fbm", "Fbm"}, {"Gbm", "Gbm"},
    {"1A", "1A"}, {"2A", "2A"}, {"3A", "3A"}, {"4A", "4A"}, {"5A", "5A"}, {"6A", "6A"},
    {"7A", "7A"}, {"8A", "8A"}, {"9A", "9A"}, {"10A", "10A"}, {"11A", "11A"}, {"12A", "12A"},
    {"1B", "1B"}, {"2B", "2B"}, {"3B", "3B"}, {"4B", "4B"}, {"5B", "5B"}, {"6B", "6B"},
    {"7B", "7B"}, {"8B", "8B"}, {"9B", "9B"}, {"10B", "10B"}, {"11B", "11B"}, {"12B", "12B"},
    {"a", "Am"}, {"b", "Bm"}, {"c", "Cm"}, {"d", "Dm"}, {"e", "Em"}, {"f", "Fm"}, {"g", "Gm"},
    {"a#", "A#m"}, {"b#", "B#m"}, {"c#", "C#m"}, {"d#", "D#m"}, {"e#", "E#m"}, {"f#", "F#m"}, {"g#", "G#m"},
    {"ab", "Abm"}, {"bb", "Bbm"}, {"cb", "Cbm"}, {"db", "Dbm"}, {"eb", "Ebm"}, {"fb", "Fbm"}, {"gb", "Gbm"},
    {"1a", "1A"}, {"2a", "2A"}, {"3a", "3A"}, {"4a", "4A"}, {"5a", "5A"}, {"6a", "6A"},
    {"7a", "7A"}, {"8a", "8A"}, {"9a", "9A"}, {"10a", "10A"}, {"11a", "11A"}, {"12a", "12A"},
    {"1b", "1B"}, {"2b", "2B"}, {"3b", "3B"}, {"4b", "4B"}, {"5b", "5B"}, {"6b", "6B"},
    {"7b", "7B"}, {"8b", "8B"}, {"9b", "9B"}, {"10b", "10B"}, {"11b", "11B"}, {"12b", "12B"},
}};
} // namespace

// The returned pointer is to a string literal, so it stays valid for the whole run and must not be
// freed. The SQL function canonicalKey relies on this when it hands the pointer to SQLite without
// a copy.
const char* normalizeKeyName(std::string_view text)
{
    // The whole text must match, so "b" gives "Bm" and "bb" gives "Bbm", whatever their order in
    // the table. No spelling occurs twice.
    for (const auto& [alias, canonical] : keyTable)
        if (alias == text)
            return canonical;
    // Spellings such as "am" or " A" end here, since case and blanks are not adjusted.
    return nullptr;
}
