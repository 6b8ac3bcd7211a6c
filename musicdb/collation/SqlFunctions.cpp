/*
 * Makes the collation, key and title rules callable from SQL on one connection. The loader opens a
 * collator and hands it to SQLite as the context of a collation, which then passes it to each
 * comparison. The track functions keep no state: each turns one argument into one result.
 */
#include "musicdb/collation/SqlFunctions.h"

#include "musicdb/collation/Collator.h"
#include "musicdb/collation/KeyNames.h"
#include "musicdb/collation/TitleText.h"
#include "musicdb/records/TrackFilter.h"

#include <sqlite3.h>

#include <string>

namespace
{
void loadCollation(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* locale = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    // Returning without setting a result makes the SQL function yield NULL; no collation is
    // created then.
    if (locale == nullptr || name == nullptr)
        return;
    std::string failure;
    UCollator* collator = openCollator(locale, &failure);
    if (collator == nullptr)
    {
        const std::string message = "ICU error: ucol_open(): " + failure;
        sqlite3_result_error(context, message.c_str(), -1);
        return;
    }
    // On success SQLite owns the collator and calls the second lambda when the collation is
    // replaced or the connection closes. The texts arrive with byte lengths and need no
    // terminator, which is why compareCollated is used.
    const int result = sqlite3_create_collation_v2(
        sqlite3_context_db_handle(context), name, SQLITE_UTF16, collator,
        [](void* c, int length1, const void* text1, int length2, const void* text2) {
            return compareCollated(static_cast<UCollator*>(c), length1, text1, length2, text2);
        },
        [](void* c) { closeCollator(static_cast<UCollator*>(c)); });
    if (result != SQLITE_OK)
    {
        // SQLite does not call the destructor when this registration fails, so the collator must
        // be closed here.
        closeCollator(collator);
        sqlite3_result_error(context, "Error registering collation function", -1);
    }
}

void dateBucket(sqlite3_context* context, int, sqlite3_value** args)
{
    // The division drops the remainder, so nearby times share a number. NULL reads as 0 and gives
    // bucket 0.
    sqlite3_result_int64(context, sqlite3_value_int64(args[0]) / dateBucketLength);
}

void canonicalKey(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // The text is fetched before its byte count, because fetching may convert the value and change
    // the count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const std::string_view key(text, static_cast<size_t>(sqlite3_value_bytes(args[0])));
    const char* canonical = normalizeKeyName(key);
    // SQLITE_STATIC spares the copy, as the table's strings live for the whole run. A key that the
    // table lacks is passed through unchanged.
    if (canonical != nullptr)
        sqlite3_result_text(context, canonical, -1, SQLITE_STATIC);
    else
        sqlite3_result_value(context, args[0]);
}

void titleForSorting(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(args[0]));
    if (text == nullptr)
        return sqlite3_result_null(context);
    const int length = sqlite3_value_bytes16(args[0]) / 2;
    const int skipped = titlePrefixLength(text, length);
    // For "The Wall" the length is 8 and 4 units are skipped, so 8 bytes, "Wall", are returned.
    // SQLite must copy them because they lie inside the argument's buffer.
    sqlite3_result_text16(context, text + skipped, (length - skipped) * 2, SQLITE_TRANSIENT);
}

void firstTitleLetter(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(args[0]));
    const int length = sqlite3_value_bytes16(args[0]) / 2;
    // NULL gives 0, the same as a title without any letter or digit.
    sqlite3_result_int(context, text == nullptr ? 0 : firstTitleChar(text, length));
}

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

int registerFunction(sqlite3* db, const char* name, int argumentCount, int flags, SqlFunction function)
{
    return sqlite3_create_function_v2(db, name, argumentCount, flags, nullptr, function, nullptr, nullptr, nullptr);
}
} // namespace

int registerCollationLoader(sqlite3* db)
{
    return registerFunction(db, "icu_load_collation", 2, SQLITE_UTF8, loadCollation);
}

int registerTrackFunctions(sqlite3* db)
{
    const struct
    {
        const char* name;
        int encoding;
        SqlFunction function;
    } functions[] = {
        {"GetDateFunc", SQLITE_UTF8, dateBucket},
        {"GetKeyFunc", SQLITE_UTF8, canonicalKey},
        {"PreCollateTitle", SQLITE_UTF16, titleForSorting},
        {"GetFirstTitleUChar", SQLITE_UTF16, firstTitleLetter},
    };
    // The deterministic flag promises SQLite the same result for the same argument, so these
    // functions must not come to depend on changing state. After a failure, the functions
    // registered earlier stay registered.
    for (const auto& f : functions)
        if (const int result = registerFunction(db, f.name, 1, f.encoding | SQLITE_DETERMINISTIC, f.function); result != SQLITE_OK)
            return result;
    return SQLITE_OK;
}
